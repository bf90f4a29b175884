#pragma once
// Checks script files the way the game reads them and says what a modder got wrong.
//
// The game never notices a short file, a string where a number belongs, or a missing
// text id; it quietly repeats the last values. The checker walks the same record
// layouts as the loaders and reports each of those with the file and line.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

// The eight script tables by file base name, in load order ("weapon" ... "speech", "text").
std::span<const std::string_view> scriptTableNames();

// Text ids that every language's text file must hold.
std::span<const int> requiredTextIds();
// Records per language of a table named as in scriptTableNames(); 0 for "text" and unknown names.
int scriptRecordCount(std::string_view table);

struct ScriptIssue {
    int line = 0; // 0 when the issue is about the file as a whole
    std::string message;
};

struct ScriptFileReport {
    std::string file;         // where the text came from, for messages
    std::string table;        // "weapon", ..., "text"
    int language = 0;         // LANGUAGES value
    bool read = false;        // the text could be obtained (present, decrypted)
    int records = 0;          // records (text entries for "text") filled from tokens of their own
    std::vector<int> textIds; // "text" only: ids in file order
    std::vector<ScriptIssue> issues;
};

struct ScriptCheckReport {
    std::vector<ScriptFileReport> files;
    bool ok() const;
    // One line per file ("file: N records") and one per issue ("file:line: message").
    std::string format() const;
};

// Checks one table's plain text. table is one of scriptTableNames().
ScriptFileReport checkScriptText(std::string_view table, int eLanguage, std::u16string text,
                                 std::string file);

// Supplies the plain text of one file: sets file to a name for messages and returns the
// text, or throws (any std::exception) when the file cannot be read or decrypted.
using ScriptTextSource =
    std::function<std::u16string(std::string_view table, int eLanguage, std::string& file)>;

// Checks all 32 files (8 tables x 4 languages) and every language's text ids against
// requiredTextIds().
ScriptCheckReport checkAllScripts(const ScriptTextSource& source);

} // namespace hs
