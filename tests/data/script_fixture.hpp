#pragma once
// Shared fixtures of the data tests: a test key, encrypted in-memory script files and a
// log recorder.

#include "data/global_text.hpp"
#include "data/script_check.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "platform/log.hpp"
#include "platform/text_assets.hpp"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace hs::test {

// Not the game's key: the tests make their own files with it.
inline constexpr const char* kTestKey = "TestKeyForScripts0123456789abcde";
inline constexpr const char* kOtherKey = "AnotherKey0123456789ABCDEFGHIJKL";

inline constexpr const char* kLangTag[] = {"kor", "eng", "jpn", "twn"};

// Collects log lines while alive.
class LogRecorder : public platform::LogSink {
public:
    LogRecorder() { m_previous = platform::log::setSink(this); }
    ~LogRecorder() override { platform::log::setSink(m_previous); }
    void write(platform::LogLevel level, std::string_view message) override {
        lines.push_back({level, std::string(message)});
    }
    std::vector<std::string> at(platform::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.level == level)
                out.push_back(l.text);
        return out;
    }

    struct Line {
        platform::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

private:
    platform::LogSink* m_previous = nullptr;
};

// Every test starts from the process-start language state with the test key set.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptTool::ResetForTesting();
        ScriptTool::SetScriptKey(kTestKey);
    }
    void TearDown() override {
        ScriptTool::ResetForTesting();
        GlobalText::Instance().Reset();
    }
};

inline std::string encrypted(std::string_view plain) {
    return ScriptTool::encryptData(plain);
}

// A well-formed plain table file: numbers are 1000 * record + field, texts name the
// language, record and field ("eng 3.1"), one record per line.
inline std::string plainTable(std::string_view table, int lang, int records) {
    std::string out = "// " + std::string(table) + " " + kLangTag[lang] + "\n";
    auto add = [&](int i, auto record) {
        int field = 0;
        forEachField(record, [&](const char*, auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
                out += "\"" + std::string(kLangTag[lang]) + " " + std::to_string(i) + "." +
                       std::to_string(field) + "\" ";
            else
                out += std::to_string(1000 * i + field) + " ";
            ++field;
        });
        out += "\n";
    };
    for (int i = 0; i < records; ++i) {
        if (table == "weapon")
            add(i, WeaponInfo{});
        else if (table == "transport")
            add(i, TransportInfo{});
        else if (table == "property")
            add(i, PropertyInfo{});
        else if (table == "pet")
            add(i, PetInfo{});
        else if (table == "skill")
            add(i, SkillInfo{});
        else if (table == "rank")
            add(i, RankInfo{});
        else if (table == "speech")
            add(i, SpeechInfo{});
    }
    return out;
}

// A text file holding every required id as "<lang> <id>".
inline std::string plainTexts(int lang) {
    std::string out;
    for (int id : requiredTextIds())
        out += std::to_string(id) + " \"" + kLangTag[lang] + " " + std::to_string(id) + "\"\n";
    return out;
}

inline std::string plainScript(std::string_view table, int lang) {
    return table == "text" ? plainTexts(lang) : plainTable(table, lang, scriptRecordCount(table));
}

// All 32 files, encrypted with the test key (the key must be set).
inline void putAllScripts(platform::MemoryTextAssets& assets) {
    for (std::string_view table : scriptTableNames())
        for (int lang = KOREAN; lang < MAX_LANGUAGES; ++lang)
            assets.put(scriptResourceName(table, lang), encrypted(plainScript(table, lang)));
}

} // namespace hs::test
