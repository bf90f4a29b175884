// hoardspire-scripts: the modders' tool for the game's script files. It encrypts plain
// sources into the runtime form, decrypts them back, checks a whole set the way the game
// reads it, and prints the tokens of one plain file. It also checks a screen's layout file
// and prints its object tree, so a designer can look at a screen without a window.

#include "backends/desktop/file_text_assets.hpp"
#include "data/script_check.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "data/text_parser.hpp"
#include "engine/layout.hpp"
#include "platform/settings.hpp"
#include "platform/utf.hpp"
#include "scene/layout_types.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage = R"(usage: hoardspire-scripts COMMAND [options]

Commands:
  encrypt [FILE] [-o OUT]   plain UTF-8 script text -> runtime script file (Base64 of AES-256)
  decrypt [FILE] [-o OUT]   runtime script file -> plain UTF-8 text
  check [--plain] [DIR]     read all 32 script files the way the game does and report
                            records read, short files, tokens of the wrong kind, bad
                            numbers, missing or duplicated text ids (exit 1 if any)
  tokens FILE               print the tokens of a plain script file, one per line
  layout FILE               check a layout file (assets/layouts/*.xml) the way the game
                            reads it and print its object tree: objects with their visual
                            and place, components with their properties and wires (exit 1
                            naming the line of the first problem)

FILE defaults to standard input ("-" as well); output goes to standard output unless
-o OUT is given (OUT must not be the input file).

check reads DIR/<table>, DIR/eng/<table>, DIR/jpn/<table>, DIR/twn/<table> (default DIR:
the "script" folder of the game's asset folder); with --plain it reads the plain sources
DIR/<kor|eng|jpn|twn>/<table>.txt instead (default DIR: assets/scripts).

Key (encrypt, decrypt, check without --plain):
  --settings FILE           the "script.key" of a settings file (default: settings.ini of
                            the game's asset folder)
  --key KEY                 the 32-character key itself (visible to other users of the
                            machine; prefer --settings)

Exit status: 0 success, 1 failure or problems found, 2 bad arguments.
)";

// Marks a mistake in the arguments. main answers it with the usage text and exit status 2, while
// other standard exceptions end in status 1 without the usage text.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The optionals keep "not given" apart from "given": parseArgs uses that to refuse a repeated
// option, and the run functions use it to refuse options that do not belong to their command.
struct Options {
    std::string command;
    std::optional<std::string> key;
    std::optional<std::string> settings;
    std::optional<std::string> output;
    bool plain = false;
    std::vector<std::string> positional;
};

// Reads the options of all commands alike and does not judge whether they suit the command; each
// run function does that for itself, and main turns down an unknown command.
Options parseArgs(int argc, char** argv) {
    Options o;
    if (argc < 2)
        throw UsageError("no command given");
    o.command = argv[1];
    // Takes `i` by reference to step over the value, so the loop does not read it again as an
    // argument. With "encrypt --key K FILE", `i` goes from 2 to 3 here and the loop carries on
    // with FILE at 4. The value is taken as it stands, even with a leading dash, which is what
    // lets "-o -" through.
    auto value = [&](int& i, const char* name) -> std::string {
        if (i + 1 >= argc)
            throw UsageError(std::string(name) + " needs a value");
        return argv[++i];
    };
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--key") {
            if (o.key)
                throw UsageError("--key given twice");
            o.key = value(i, "--key");
        } else if (arg == "--settings") {
            if (o.settings)
                throw UsageError("--settings given twice");
            o.settings = value(i, "--settings");
        } else if (arg == "-o" || arg == "--output") {
            if (o.output)
                throw UsageError("-o given twice");
            o.output = value(i, "-o");
        } else if (arg == "--plain") {
            o.plain = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" has size 1, so it misses this branch and is kept as a positional, where
            // it stands for standard input.
            throw UsageError("unknown option " + std::string(arg));
        } else {
            o.positional.emplace_back(arg);
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (o.key && o.settings)
        throw UsageError("give either --key or --settings, not both");
    return o;
}

// Reads the whole file as raw bytes: binary mode leaves line ends alone, and the stream buffer
// iterators skip no white space. An empty file gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("cannot read " + path.string());
    return text;
}

// No name and "-" both mean standard input, so callers can hand on what singleFile returned.
std::string readInput(const std::optional<std::string>& file) {
    if (!file || *file == "-") {
        std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        if (std::cin.bad())
            throw std::runtime_error("cannot read standard input");
        return text;
    }
    return readFile(*file);
}

// When both files exist, the file system is asked, which also sees through links. When one is
// missing, as with an output not yet written, the normalised paths are compared instead.
bool samePath(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec))
        return true;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Drops the result of fclose, so it serves only for clean-up when something throws; writeOutput
// closes the file itself to learn whether that worked.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Creates a temporary file next to `target` that did not exist before: a fixed name
// such as "<target>.tmp" could be the input itself or someone else's file, and the
// rename below would then destroy it.
std::pair<fs::path, std::unique_ptr<std::FILE, FileCloser>> createTemporaryBeside(const fs::path& target) {
    // A name already taken moves on to the next number, up to 100 tries.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path temp = target;
        // Appended to the file name, not added as a path element, so the file lands in the
        // target's own folder: "out.txt" becomes something like "out.txt.tmp-4711-0".
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // "x": fail instead of opening a file that is already there.
        if (std::FILE* f = std::fopen(temp.c_str(), "wbx"))
            return {temp, std::unique_ptr<std::FILE, FileCloser>(f)};
        // Only "already exists" is worth another name; a missing folder or a refused permission
        // would fail the same way each time.
        if (errno != EEXIST)
            throw std::runtime_error("cannot create " + temp.string() + ": " + std::strerror(errno));
    }
    throw std::runtime_error("cannot create a temporary file beside " + target.string());
}

// Writes through a new temporary file in the same folder and renames it into place, so
// a failed write never leaves half a file where a good one stood.
void writeOutput(const std::optional<std::string>& output, std::string_view data) {
    // The flush has to come before the test of the stream: until then the data may sit in the
    // buffer and a failed write would not show.
    if (!output || *output == "-") {
        std::cout.write(data.data(), static_cast<std::streamsize>(data.size()));
        std::cout.flush();
        if (!std::cout)
            throw std::runtime_error("cannot write standard output");
        return;
    }
    fs::path target(*output);
    auto [temp, file] = createTemporaryBeside(target);
    // Empty data passes too: fwrite returns 0, which equals the size.
    const bool written = std::fwrite(data.data(), 1, data.size(), file.get()) == data.size();
    // fclose writes out what is still buffered, so its result counts as much as that of fwrite.
    // release() gives up ownership first, or the file would be closed a second time on leaving. It
    // is closed even after a failed write, before the temporary file is removed.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw std::runtime_error("cannot write " + temp.string());
    }
    std::error_code ec;
    // Replaces a target that is already there, and happens only after the data was written and
    // closed without error.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot replace " + target.string() + ": " + ec.message());
    }
}

// A null argv0 becomes an empty string, since a std::string cannot be made from a null pointer.
std::optional<fs::path> assetsRoot(const char* argv0) {
    return hs::desktop::findAssetsRoot(argv0 ? argv0 : "", std::nullopt);
}

// Sets the script key from --key, --settings or the asset folder's settings.ini.
void loadKey(const Options& o, const char* argv0) {
    // parseArgs has already refused --key together with --settings, so no choice between them is
    // made here.
    if (o.key) {
        hs::ScriptTool::SetScriptKey(*o.key);
        return;
    }
    fs::path settingsFile;
    // A file named by the player is the only one tried; the asset folder is not searched if it
    // cannot be read.
    if (o.settings) {
        settingsFile = *o.settings;
    } else {
        auto root = assetsRoot(argv0);
        if (!root)
            throw std::runtime_error(
                "no key: give --key or --settings (no asset folder with a settings.ini found)");
        settingsFile = *root / "settings.ini";
    }
    hs::platform::Settings settings =
        hs::platform::Settings::parse(readFile(settingsFile), settingsFile.string());
    // Puts the settings file's name in front of a complaint about the key. A bad --key above
    // leaves with its own message, as there is no file to name.
    try {
        hs::ScriptTool::SetScriptKey(settings.require("script.key"));
    } catch (const hs::ScriptKeyError& e) {
        throw std::runtime_error(settingsFile.string() + ": script.key: " + e.what());
    }
}

// nullopt tells readInput to use standard input.
std::optional<std::string> singleFile(const Options& o) {
    if (o.positional.size() > 1)
        throw UsageError(o.command + " takes at most one FILE");
    if (o.positional.empty())
        return std::nullopt;
    return o.positional[0];
}

// Serves both encrypt and decrypt. The arguments and the input/output clash are checked before the
// key is loaded or any input is read, so a wrong call does not sit waiting on standard input.
int runCipher(const Options& o, const char* argv0) {
    if (o.plain)
        throw UsageError("--plain belongs to check");
    std::optional<std::string> input = singleFile(o);
    // Output to standard output cannot clash with an input file, so only a named file is compared.
    if (o.output && *o.output != "-") {
        if (!input || *input == "-") {
            // Reading standard input, nothing to protect.
        } else if (samePath(*input, *o.output)) {
            throw std::runtime_error("refusing to overwrite the input " + *input + " with -o " + *o.output);
        }
    }
    // Must come before the cipher calls below: they are given only the text and rely on the key
    // installed here.
    loadKey(o, argv0);
    std::string text = readInput(input);
    std::string name = input && *input != "-" ? *input : std::string("standard input");
    std::string result;
    try {
        // The added newline ends the encrypted text as a line; decrypted text goes out with
        // nothing added.
        result = o.command == "encrypt" ? hs::ScriptTool::encryptData(text) + "\n"
                                        : hs::ScriptTool::decryptData(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(name + ": " + e.what());
    }
    // The whole result is in memory by now, so a text that fails to encrypt or decrypt leaves an
    // existing output file untouched.
    writeOutput(o.output, result);
    return kExitOk;
}

// to_chars without a precision gives the shortest text that reads back as the same double,
// whatever the locale: 0.1 gives "0.1", and 100000 gives "1e+05", which is shorter than its plain
// form. 64 characters are enough for any double; on an error the result is empty.
std::string numberText(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? end : buf);
}

// Options that mean nothing here are refused, not ignored. Exactly one name is needed, so standard
// input has to be asked for with "-".
int runTokens(const Options& o) {
    if (o.key || o.settings || o.output || o.plain)
        throw UsageError("tokens takes only FILE");
    if (o.positional.size() != 1)
        throw UsageError("tokens needs exactly one FILE");
    hs::TextParser parser;
    parser.OpenTextString(hs::platform::utf8ToUtf16(readInput(o.positional[0])));
    // Gathered outside the try block, so the tokens read before a format error can still be
    // printed.
    std::string out;
    try {
        // GetToken moves to the next token and returns false at the end; GetResult and the buffers
        // then describe the token just read, so they are consulted before the next call.
        while (parser.GetToken()) {
            hs::SCRIPT_TYPE kind = parser.GetResult();
            out += hs::scriptTypeName(kind);
            out += '\t';
            switch (kind) {
            case hs::SCRIPT_TYPE_NUMBER:
                out += numberText(parser.GetNumberBuffer());
                break;
            case hs::SCRIPT_TYPE_STRING:
            case hs::SCRIPT_TYPE_COMMAND:
                out += hs::platform::utf16ToUtf8(parser.GetTextBuffer());
                break;
            case hs::SCRIPT_TYPE_LEFT_BRACE:
                out += '{';
                break;
            case hs::SCRIPT_TYPE_RIGHT_BRACE:
                out += '}';
                break;
            // Kinds without a value keep an empty second column: the type name and the tab are
            // already written.
            default:
                break;
            }
            out += '\n';
        }
    } catch (const hs::ScriptFormatError& e) {
        // The error takes the place of the final EOF line on standard output, so a listing that
        // ends in EOF was read to its end.
        std::cout << out << "ERROR\t" << e.what() << '\n';
        return kExitFailed;
    }
    std::cout << out << "EOF\n";
    return kExitOk;
}

int runLayout(const Options& o) {
    if (o.key || o.settings || o.output || o.plain)
        throw UsageError("layout takes only FILE");
    if (o.positional.size() != 1)
        throw UsageError("layout needs exactly one FILE");
    const std::string& file = o.positional[0];
    const std::string text = readInput(file);
    // Objects the layout puts under, or aims wires at, from other screens are only known
    // to a running scene; the listing shows them by name.
    const hs::engine::LayoutDocument layout =
        hs::engine::parseLayout(text, file == "-" ? "standard input" : file, hs::gameLayoutTypes());
    // parseLayout reports a problem by throwing, which main turns into exit status 1, so a listing
    // is printed only for a layout that parsed.
    std::cout << hs::engine::listLayout(layout);
    return kExitOk;
}

// Finds the script folder in one of two ways and hands checkAllScripts a function that loads one
// table in one language. The two branches differ only in where the text comes from and whether a
// key is needed; the report is handled the same way.
int runCheck(const Options& o, const char* argv0) {
    if (o.output)
        throw UsageError("check writes no file");
    if (o.positional.size() > 1)
        throw UsageError("check takes at most one DIR");
    // Indexed directly by the language number given to the loader, so the order matters: number 2
    // with table "abc" reads DIR/jpn/abc.txt.
    static constexpr const char* kLangFolder[] = {"kor", "eng", "jpn", "twn"};

    hs::ScriptCheckReport report;
    if (o.plain) {
        if (o.key || o.settings)
            throw UsageError("--plain reads plain sources and needs no key");
        // The default is relative to the working directory, not to the asset folder.
        fs::path dir = o.positional.empty() ? fs::path("assets/scripts") : fs::path(o.positional[0]);
        if (!fs::is_directory(dir))
            throw std::runtime_error(dir.string() + ": no such folder");
        // `file` is an output of the loader. It is filled in before the read that may throw, so
        // the caller has the name of a file that could not be loaded, and "missing" need not
        // repeat it.
        report = hs::checkAllScripts([&](std::string_view table, int lang, std::string& file) {
            fs::path path = dir / kLangFolder[lang] / (std::string(table) + ".txt");
            file = path.string();
            if (!fs::exists(path))
                throw std::runtime_error("missing");
            return hs::platform::utf8ToUtf16(readFile(path));
        });
    } else {
        fs::path dir;
        if (!o.positional.empty()) {
            dir = o.positional[0];
        } else {
            auto root = assetsRoot(argv0);
            if (!root)
                throw std::runtime_error("no asset folder found; give DIR");
            dir = *root / "script";
        }
        if (!fs::is_directory(dir))
            throw std::runtime_error(dir.string() + ": no such folder");
        // loadScriptText below takes no key, so the key must be in place first. Without --key or
        // --settings it comes from the asset folder's settings.ini, even when DIR lies elsewhere.
        loadKey(o, argv0);
        hs::desktop::FileTextAssets files(dir);
        // The prefix is cut by its length, 7 characters, without being compared, so names must
        // begin with "script/": "script/eng/abc" becomes "eng/abc".
        report = hs::checkAllScripts([&](std::string_view table, int lang, std::string& file) {
            // The game's resource names without their "script/" folder, which is DIR here.
            std::string name = hs::scriptResourceName(table, lang).substr(std::string_view("script/").size());
            file = files.describe(name);
            try {
                return hs::loadScriptText(files, name);
            } catch (const hs::ScriptLoadError& e) {
                // Only the reason is passed on, because `file` already carries the name.
                throw std::runtime_error(e.reason());
            }
        });
    }
    std::cout << report.format();
    // Problems found in the scripts give the same status as a failure of the tool; the report on
    // standard output tells the two apart.
    return report.ok() ? kExitOk : kExitFailed;
}

} // namespace

int main(int argc, char** argv) {
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    try {
        // Help is recognised only as the first argument and before parseArgs runs; "encrypt
        // --help" is an unknown option and ends in status 2.
        if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h" ||
                          std::string_view(argv[1]) == "help")) {
            std::cout << kUsage;
            return kExitOk;
        }
        Options o = parseArgs(argc, argv);
        if (o.command == "encrypt" || o.command == "decrypt")
            return runCipher(o, argv0);
        if (o.command == "tokens")
            return runTokens(o);
        if (o.command == "check")
            return runCheck(o, argv0);
        if (o.command == "layout")
            return runLayout(o);
        // Reached only after the options were parsed, so a bad option is reported before an
        // unknown command.
        throw UsageError("unknown command \"" + o.command + "\"");
    } catch (const UsageError& e) {
        // UsageError is itself a std::exception, so this handler has to stand before the general
        // one.
        std::cerr << "hoardspire-scripts: " << e.what() << "\n\n" << kUsage;
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "hoardspire-scripts: " << e.what() << '\n';
        return kExitFailed;
    }
}
