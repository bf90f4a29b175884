// Runs the hoardspire-scripts program on small fixtures in a scratch folder.

#include "script_fixture.hpp"
#include "support/scratch_dir.hpp"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace hs {
namespace {

namespace fs = std::filesystem;

// The status stays -1 when the program could not be started through the pipe or did not exit
// normally, so it never passes for a real exit code.
struct ToolRun {
    int status = -1;
    std::string output; // standard output and standard error together
};

// Wraps a string for the shell in single quotes. A quote inside closes the quoted part, adds an
// escaped quote and opens a new part, so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class ScriptsToolTest : public test::ScriptTest {
protected:
    // The base class is set up first. The settings file then holds test::kTestKey, the key the
    // tests also pass by --key, so the program and ScriptTool in this process can read each
    // other's files.
    void SetUp() override {
        test::ScriptTest::SetUp();
        write("settings.ini", std::string("# test settings\nscript.key = ") + test::kTestKey + "\n");
    }

    fs::path write(const std::string& name, const std::string& text) { return scratch.write(name, text); }
    static std::string read(const fs::path& path) { return test::ScratchDir::read(path); }
    // The arguments reach the shell unchanged, which lets a test redirect input with <, but every
    // path must go through quoted() first.
    ToolRun run(const std::string& args) {
        ToolRun r;
        std::string command = quoted(HS_SCRIPTS_TOOL) + " " + args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return r;
        char buf[4096];
        std::size_t n;
        // Reads until the program closes its output. Stopping earlier could leave it blocked on a
        // full pipe, or ended by a signal when the pipe closes, and its status would then mean
        // nothing.
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
            r.output.append(buf, n);
        int status = pclose(pipe);
        // pclose gives a wait status, not an exit code; the code has to be taken out of it, and
        // only after a normal exit.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    std::string settings() { return "--settings " + quoted((dir / "settings.ini").string()); }

    // Must stay declared before dir, which is initialised from it; members are built in order of
    // declaration.
    test::ScratchDir scratch{"hs_scripts_tool"};
    fs::path dir = scratch.path();
};

TEST_F(ScriptsToolTest, EncryptThenDecryptGivesTheSourceBack) {
    const std::string source = "0 \"무기\" // 武器\n1 \"⚔ sword\"\n";
    fs::path plain = write("weapon.txt", source);
    fs::path cipher = dir / "weapon";
    ToolRun enc =
        run("encrypt " + settings() + " " + quoted(plain.string()) + " -o " + quoted(cipher.string()));
    ASSERT_EQ(enc.status, 0) << enc.output;
    EXPECT_EQ(ScriptTool::decryptData(read(cipher)), source) << "the game can read what the tool wrote";

    // Without a file name or -o the text comes from standard input and goes to standard output. As
    // the output also collects standard error, the exact comparison below shows that nothing else
    // was printed.
    ToolRun dec = run("decrypt --key " + std::string(test::kTestKey) + " < " + quoted(cipher.string()));
    EXPECT_EQ(dec.status, 0);
    EXPECT_EQ(dec.output, source);
}

TEST_F(ScriptsToolTest, NeverOverwritesItsInput) {
    fs::path plain = write("a.txt", "1 \"a\"");
    // The extra "." spells the same file differently, so comparing the two paths as text would
    // miss that input and output are one file.
    ToolRun r = run("encrypt " + settings() + " " + quoted(plain.string()) + " -o " +
                    quoted((dir / "." / "a.txt").string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("refusing to overwrite"), std::string::npos) << r.output;
    EXPECT_EQ(read(plain), "1 \"a\"");

    // The output goes through a temporary file beside it; an input (or any other file)
    // that happens to carry a temporary-looking name stays as it was.
    fs::path lookalike = write("b.tmp", "2 \"b\"");
    // The next run writes to "c", so this file has the name a simple temporary file for it might
    // take.
    fs::path other = write("c.tmp", "keep me");
    ToolRun beside = run("encrypt " + settings() + " " + quoted(lookalike.string()) + " -o " +
                         quoted((dir / "b").string()));
    ASSERT_EQ(beside.status, 0) << beside.output;
    EXPECT_EQ(read(lookalike), "2 \"b\"");
    EXPECT_EQ(ScriptTool::decryptData(read(dir / "b")), "2 \"b\"");
    ToolRun next = run("decrypt " + settings() + " " + quoted((dir / "b").string()) + " -o " +
                       quoted((dir / "c").string()));
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(read(other), "keep me");
    EXPECT_EQ(read(dir / "c"), "2 \"b\"");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++files;
    // The six are settings.ini, a.txt, b.tmp, c.tmp, b and c.
    EXPECT_EQ(files, 6u) << "no temporary file is left behind";
}

TEST_F(ScriptsToolTest, ReportsKeyAndDecryptProblems) {
    // A settings file that exists but lacks the key must fail like any other key problem, with a
    // message that names the missing setting.
    write("bad.ini", "other = 1\n");
    fs::path plain = write("a.txt", "1");
    ToolRun noKey =
        run("encrypt --settings " + quoted((dir / "bad.ini").string()) + " " + quoted(plain.string()));
    EXPECT_EQ(noKey.status, 1);
    EXPECT_NE(noKey.output.find("script.key"), std::string::npos) << noKey.output;

    fs::path junk = write("junk", "not*base64");
    ToolRun dec = run("decrypt " + settings() + " " + quoted(junk.string()));
    EXPECT_EQ(dec.status, 1);
    EXPECT_NE(dec.output.find("junk: invalid Base64"), std::string::npos) << dec.output;
    EXPECT_EQ(dec.output.find(test::kTestKey), std::string::npos) << "the key is never shown";
}

TEST_F(ScriptsToolTest, TokensPrintsOneTokenPerLine) {
    // The byte order mark and the comment line give no tokens, while the end of the text gets a
    // line of its own.
    fs::path plain = write("t.txt", "\xEF\xBB\xBF// header\n12 -7.5 \"a b\" word { }\n0.1");
    ToolRun r = run("tokens " + quoted(plain.string()));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output,
              "NUMBER\t12\nNUMBER\t-7.5\nSTRING\ta b\nCOMMAND\tword\nLEFT_BRACE\t{\nRIGHT_BRACE\t}\n"
              "NUMBER\t0.1\nEOF\n");

    fs::path bad = write("bad.txt", "1\n\n1..2");
    ToolRun err = run("tokens " + quoted(bad.string()));
    EXPECT_EQ(err.status, 1);
    EXPECT_EQ(err.output, "NUMBER\t1\nERROR\tbad number \"1..2\" at line 3\n");
}

TEST_F(ScriptsToolTest, CheckReadsPlainSourcesAndEncryptedFolders) {
    // Indexed by language number, so the order must match KOREAN, ENGLISH, JAPANESE, TCHINESE.
    const char* langs[] = {"kor", "eng", "jpn", "twn"};
    // Builds two trees from the same texts: plain files under src, one folder per language, and
    // encrypted files under out, at the resource names the game uses. The names start with
    // script/, which is why the second check is given out/script.
    for (std::string_view table : scriptTableNames()) {
        for (int lang = KOREAN; lang < MAX_LANGUAGES; ++lang) {
            std::string plain = test::plainScript(table, lang);
            write("src/" + std::string(langs[lang]) + "/" + std::string(table) + ".txt", plain);
            std::string runtime = scriptResourceName(table, lang);
            write("out/" + runtime, test::encrypted(plain));
        }
    }
    ToolRun plain = run("check --plain " + quoted((dir / "src").string()));
    EXPECT_EQ(plain.status, 0) << plain.output;
    EXPECT_NE(plain.output.find("/src/kor/weapon.txt: 85 records"), std::string::npos) << plain.output;

    ToolRun encrypted = run("check " + settings() + " " + quoted((dir / "out" / "script").string()));
    EXPECT_EQ(encrypted.status, 0) << encrypted.output;
    EXPECT_NE(encrypted.output.find("script/eng/rank: 14 records"), std::string::npos) << encrypted.output;

    write("src/jpn/speech.txt", "1 \"a\"\n2");
    // Removed from the encrypted tree only; the plain check that follows must fail because of
    // speech.txt, and the encrypted one because of this gap.
    fs::remove(dir / "out/script/twn/pet");
    ToolRun broken = run("check --plain " + quoted((dir / "src").string()));
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find("/src/jpn/speech.txt:2: ran out of tokens at record 2 field m_strSpeech"),
              std::string::npos)
        << broken.output;
    ToolRun missing = run("check " + settings() + " " + quoted((dir / "out" / "script").string()));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("twn/pet: cannot read: missing"), std::string::npos) << missing.output;
}

// The scripts the build ships must load cleanly in every language; the tool finds the
// build's asset folder next to its own bin/ folder, key and all.
TEST_F(ScriptsToolTest, TheShippedScriptsAreClean) {
    fs::path scripts = fs::path(HS_SCRIPTS_TOOL).parent_path().parent_path() / "assets" / "script";
    // A build without the asset folder is skipped, not failed, since there is nothing to check.
    if (!fs::is_directory(scripts))
        GTEST_SKIP() << "no built asset folder at " << scripts.string();
    ToolRun r = run("check");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("all 32 files clean"), std::string::npos) << r.output;
}

TEST_F(ScriptsToolTest, LayoutListsAScreensTreeOrNamesTheLineOfItsFault) {
    fs::path good =
        write("good.xml",
              "<layout version=\"1\">\n"
              "  <under object=\"MainUI\">\n"
              "    <object name=\"lblDay\" position=\"20 823 0\">\n"
              "      <Label fontSize=\"40\" text=\"1 days\"/>\n"
              "    </object>\n"
              "  </under>\n"
              "  <object name=\"UIBattleController\">\n"
              "    <BattleUIController><wire field=\"m_DayLabel\" object=\"lblDay\"/></BattleUIController>\n"
              "  </object>\n"
              "</layout>\n");
    ToolRun r = run("layout " + quoted(good.string()));
    EXPECT_EQ(r.status, 0) << r.output;
    // The listing has its own attribute order: text comes before fontSize although the source has
    // them the other way round. The wire finds lblDay in another part of the document and shows
    // the component on it.
    EXPECT_EQ(r.output, "layout version 1\n"
                        "under MainUI\n"
                        "  lblDay position=\"20 823 0\"\n"
                        "    + Label text=\"1 days\" fontSize=\"40\"\n"
                        "UIBattleController\n"
                        "  + BattleUIController\n"
                        "      m_DayLabel -> lblDay (Label)\n");

    fs::path bad = write("bad.xml", "<layout version=\"1\">\n<object name=\"a\">\n<Label fontSize=\"big\"/>\n"
                                    "</object>\n</layout>\n");
    r = run("layout " + quoted(bad.string()));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(bad.string() + ":3: Label fontSize: 'big' is not a whole number"),
              std::string::npos)
        << r.output;

    // The shipped screens read clean.
    for (const char* name : {"game_frame.xml", "battle_hud.xml"}) {
        r = run("layout " + quoted((fs::path(HS_TEST_SOURCE_DIR) / "assets" / "layouts" / name).string()));
        EXPECT_EQ(r.status, 0) << name << "\n" << r.output;
    }
}

TEST_F(ScriptsToolTest, BadArgumentsExitWithUsage) {
    // Misuse exits with 2, apart from the 1 for work that failed. The list covers unknown commands
    // and options, missing or surplus files, an option without its value, two key sources at once,
    // and options that do not belong to the command.
    for (const char* args :
         {"", "frobnicate", "encrypt --bogus", "tokens", "tokens a b", "encrypt --key",
          "encrypt --key A --settings B", "check -o x", "layout", "layout a b", "layout --plain a"}) {
        ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: hoardspire-scripts"), std::string::npos) << args;
    }
    EXPECT_EQ(run("--help").status, 0);
}

} // namespace
} // namespace hs
