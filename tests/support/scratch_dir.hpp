#pragma once
// A scratch folder of one's own for a test: made fresh under the system temp folder ($TMPDIR
// or /tmp) with a name nobody else can have been given, and removed with everything in it
// when the ScratchDir goes away.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace hs::test {

class ScratchDir {
public:
    // prefix: the start of the folder's name, so a folder left by a crashed run tells whose
    // it was. Throws std::runtime_error naming the folder when it cannot be made.
    explicit ScratchDir(std::string_view prefix = "hs_test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        // mkdtemp makes the folder atomically with owner-only rights, so no other process can
        // have placed anything in it first.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make the scratch folder " + pattern + ": " +
                                     std::strerror(errno));
        m_path = pattern;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_path / relative; }

    // Writes text as bytes to a file below the folder, making its folders; its full path.
    // A name that would leave the folder (absolute, or with "..") throws
    // std::invalid_argument naming it.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view text) const {
        if (relative.empty() || relative.is_absolute() || relative.has_root_name())
            throw std::invalid_argument("scratch file name '" + relative.string() +
                                        "' is not a relative path");
        for (const auto& part : relative)
            if (part == "..")
                throw std::invalid_argument("scratch file name '" + relative.string() +
                                            "' leaves the folder");
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        return file;
    }

    // The bytes of a file, empty when it cannot be read.
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_path;
};

} // namespace hs::test
