/*
 * Checks how the desktop build chooses its data folder and prepares it on disk. The first tests
 * only resolve paths from an override and a made-up environment, so they touch no real variables
 * or folders. The fixture tests create folders below a scratch folder and look at the permissions
 * and errors that result.
 */
#include "backends/desktop/data_dir.hpp"
#include "support/scratch_dir.hpp"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace hs::desktop {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The lookup owns its copy of the map, so it outlives the argument. A name not in the map gives
// nullopt while one set to "" gives an empty string, a difference the cases below rely on.
EnvLookup envOf(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

// An override is used as the folder itself, only normalised, while a folder from the environment
// gets more added: "/x/data" becomes "/x/data/hoardspire". An empty XDG_DATA_HOME counts as unset
// and HOME is used.
TEST(DataDirTest, OverrideThenXdgDataHomeThenHome) {
    const struct {
        std::optional<std::string> overrideDir;
        std::map<std::string, std::string> env;
        fs::path expected;
    } cases[] = {
        {"/srv/saves", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/srv/saves"},
        {"/srv/saves/../other/", {}, "/srv/other/"},
        {std::nullopt, {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/x/data/hoardspire"},
        {std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/hoardspire"},
        // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
        {std::nullopt, {{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/h"}}, "/h/.local/share/hoardspire"},
        {std::nullopt, {{"HOME", "/home/p\xC3\xA9"}}, "/home/p\xC3\xA9/.local/share/hoardspire"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        EXPECT_EQ(resolveDataDir(c.overrideDir, envOf(c.env)), c.expected);
    }
    // A relative override is taken from the current folder, unlike a relative XDG_DATA_HOME, which
    // is passed over.
    EXPECT_EQ(resolveDataDir("rel/dir", envOf({})), fs::current_path() / "rel/dir");
    EXPECT_EQ(storeFilePath("/x/hoardspire"), fs::path("/x/hoardspire/hoardspire.db"));
}

// An empty override is an error even though HOME could serve: it does not fall through to the
// environment.
TEST(DataDirTest, NoUsableFolderIsAClearError) {
    const struct {
        std::optional<std::string> overrideDir;
        std::map<std::string, std::string> env;
        const char* message;
    } cases[] = {
        {"", {{"HOME", "/h"}}, "--data-dir was given an empty folder name"},
        {std::nullopt, {}, "neither XDG_DATA_HOME nor HOME"},
        {std::nullopt, {{"HOME", "relative"}, {"XDG_DATA_HOME", ""}}, "give one with --data-dir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            resolveDataDir(c.overrideDir, envOf(c.env));
            ADD_FAILURE() << "no error";
        } catch (const DataDirError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

class PrepareDataDirTest : public ::testing::Test {
protected:
    // Must stay above m_dir, which is initialised from it.
    test::ScratchDir m_scratch{"hs_datadir_test"};
    fs::path m_dir = m_scratch.path();
};

TEST_F(PrepareDataDirTest, CreatesTheMissingFoldersForTheOwnerOnly) {
    const fs::path home = m_dir / "home";
    fs::create_directory(home);
    const fs::perms homePerms = fs::status(home).permissions();
    const fs::path dir = prepareDataDir(std::nullopt, envOf({{"HOME", home.string()}}));
    EXPECT_EQ(dir, home / ".local/share/hoardspire");
    EXPECT_TRUE(fs::is_directory(dir));
    // The mask drops the set-ID and sticky bits, which a new folder can inherit from its parent,
    // and leaves the plain mode to compare with 0700.
    for (const fs::path& made : {home / ".local", home / ".local/share", dir})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(home).permissions(), homePerms); // an existing folder is not narrowed

    // Asking again finds the folder as it is.
    EXPECT_EQ(prepareDataDir(dir.string(), envOf({})), dir);
}

TEST_F(PrepareDataDirTest, AFileInTheWayIsAnErrorNamingIt) {
    const fs::path file = m_dir / "saves";
    std::ofstream(file) << "not a folder";
    // Covers both the folder itself being a file and a parent of it being one.
    for (const fs::path& wanted : {file, file / "below"}) {
        try {
            prepareDataDir(wanted.string(), envOf({}));
            ADD_FAILURE() << "no error for " << wanted;
        } catch (const DataDirError& e) {
            EXPECT_THAT(e.what(), HasSubstr(wanted.string()));
        }
    }
    // "not a folder" is 12 bytes long.
    EXPECT_EQ(fs::file_size(file), 12u); // left as it was
}

} // namespace
} // namespace hs::desktop
