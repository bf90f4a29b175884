/*
 * Walks script files token by token, as the loaders would, and collects every mismatch as an issue
 * instead of stopping at the first. checkAllScripts asks the source for each table and language
 * and passes the text to checkScriptText, which picks checkRecords for the seven record tables or
 * checkTexts for the id and text pairs. Both add to one ScriptFileReport, so what was found before
 * a tokenizer error is kept. ScriptCheckReport then turns the file reports into a verdict and a
 * printable summary.
 */
#include "data/script_check.hpp"

#include "data/script_records.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "data/text_parser.hpp"
#include "platform/utf.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <type_traits>

namespace hs {

namespace {

// checkAllScripts follows this order, so it is also the order of the files in the report.
constexpr std::string_view kTables[] = {"weapon", "transport", "property", "pet",
                                        "skill",  "rank",      "speech",   "text"};

// Every id the game's screens look up, from the localized text id list.
constexpr std::pair<int, int> kRequiredTextIdRanges[] = {{1, 19},  {21, 59}, {62, 67},
                                                         {69, 72}, {75, 79}, {85, 109}};

// Runs at compile time to size kRequiredTextIds. The six ranges hold 19 + 39 + 6 + 4 + 5 + 25 = 98
// ids.
constexpr std::size_t requiredTextIdCount() {
    std::size_t n = 0;
    for (auto [first, last] : kRequiredTextIdRanges)
        n += static_cast<std::size_t>(last - first + 1);
    return n;
}

// The ranges are listed in ascending order without overlaps, so the ids come out sorted and
// unique. compactIds depends on that order when it groups the missing ones.
constexpr std::array<int, requiredTextIdCount()> kRequiredTextIds = [] {
    std::array<int, requiredTextIdCount()> ids{};
    std::size_t n = 0;
    for (auto [first, last] : kRequiredTextIdRanges)
        for (int id = first; id <= last; ++id)
            ids[n++] = id;
    return ids;
}();

std::string numberText(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// A load that fails also skips the languages after it (they load in LANGUAGES order).
std::string stopNote(int eLanguage) {
    // Used only for faults that make a load fail, a duplicate text id or a tokenizer error.
    // TCHINESE is last in load order, so for it there is no later language to mention.
    std::string note = "; the game stops loading this language here";
    if (eLanguage < TCHINESE)
        note += " and loads none after it";
    return note;
}

// What the tokenizer found, for "expects a number, found ..." messages.
std::string describeToken(const TextParser& parser) {
    // Describes the parser's current token, so it must be called before the next GetToken.
    SCRIPT_TYPE kind = parser.GetResult();
    std::string out = scriptTypeName(kind);
    if (kind == SCRIPT_TYPE_NUMBER) {
        out += " " + numberText(parser.GetNumberBuffer());
    } else if (kind == SCRIPT_TYPE_STRING || kind == SCRIPT_TYPE_COMMAND) {
        std::string text = platform::utf16ToUtf8(parser.GetTextBuffer());
        if (text.size() > 40)
            text = text.substr(0, 40) + "...";
        out += kind == SCRIPT_TYPE_STRING ? " \"" + text + "\"" : " " + text;
    }
    return out;
}

// True when the number as written (a run such as "123", "123.", "123.000") is exactly
// the whole number `value`. Above 2^53 the double buffer keeps only some whole numbers,
// and only the text tells whether the file gave one of them.
bool writtenAs(std::string_view text, std::uint64_t value) {
    // Without a dot, find gives npos and the whole text is the integer part. "123." has an empty
    // fraction and passes, as does "123.000", but "123.5" is refused.
    std::string_view whole = text.substr(0, text.find('.'));
    std::string_view fraction =
        whole.size() < text.size() ? text.substr(whole.size() + 1) : std::string_view();
    if (fraction.find_first_not_of('0') != std::string_view::npos)
        return false;
    std::uint64_t written = 0;
    auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), written);
    // Comparing integers avoids the rounding of a double: "9007199254740993" is read into a double
    // as 9007199254740992, so the two differ and the result is false.
    return ec == std::errc() && end == whole.data() + whole.size() && written == value;
}

// A number that the game would silently change on its way into an integer field.
template <class T>
void checkIntegerValue(double v, std::string_view text, const std::string& where, int line,
                       ScriptFileReport& report) {
    // A fraction is reported alone. The return keeps the range checks below from adding a second
    // issue for the same number.
    if (v != std::trunc(v)) {
        report.issues.push_back(
            {line,
             where + ": " + numberText(v) + " is not a whole number; the game reads " +
                 std::to_string(std::is_same_v<T, int> ? TextParser::toInt32(v) : TextParser::toUInt64(v))});
        return;
    }
    // Record fields that reach this function are either int or std::uint64_t, so the other branch
    // is the 64-bit one.
    if constexpr (std::is_same_v<T, int>) {
        if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
            report.issues.push_back({line, where + ": " + numberText(v) +
                                               " is outside the 32-bit range; the game reads " +
                                               std::to_string(TextParser::toInt32(v))});
    } else {
        if (v < 0)
            report.issues.push_back({line, where + ": " + numberText(v) + " is negative; the game reads 0"});
        else if (v >= 18446744073709551616.0)
            report.issues.push_back({line, where + ": " + numberText(v) + " is above the 64-bit range"});
        else if (v >= 9007199254740992.0 && !writtenAs(text, TextParser::toUInt64(v)))
            report.issues.push_back({line, where + ": " + std::string(text) +
                                               " is not exact in a double; the game reads the nearest one, " +
                                               std::to_string(TextParser::toUInt64(v))});
    }
}

// Reads count records in the layout's field order. A token of the wrong kind is reported but still
// uses up its field, so the fields after it stay in step. For example, 5 tokens against 3 weapon
// records of 2 fields give two complete records and one issue at record 3 field m_strName.
template <class Record> void checkRecords(TextParser& parser, int count, ScriptFileReport& report) {
    // No value is ever stored in it. It only gives forEachField an object whose field types select
    // the checks.
    Record record;
    bool ranOut = false;
    for (int i = 0; i < count && !ranOut; ++i) {
        bool complete = true;
        forEachField(record, [&](const char* name, auto& value) {
            // forEachField can't be stopped from inside, so the remaining fields of the record are
            // skipped one by one. This also keeps the early end of a file to a single issue.
            if (ranOut)
                return;
            parser.GetToken();
            int line = parser.tokenLine();
            std::string where = "record " + std::to_string(i + 1) + " field " + name;
            if (parser.GetResult() == SCRIPT_TYPE_EOF) {
                // Clearing complete keeps the cut-off record out of the count, and ranOut ends the
                // outer loop.
                complete = false;
                ranOut = true;
                report.issues.push_back(
                    {line, "ran out of tokens at " + where + " (" + std::to_string(count) +
                               " records expected); the game repeats the last values read"});
                return;
            }
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if (parser.GetResult() != SCRIPT_TYPE_STRING)
                    report.issues.push_back(
                        {line, where + " expects a STRING, found " + describeToken(parser)});
            } else {
                if (parser.GetResult() != SCRIPT_TYPE_NUMBER)
                    report.issues.push_back(
                        {line, where + " expects a NUMBER, found " + describeToken(parser)});
                else
                    checkIntegerValue<T>(parser.GetNumberBuffer(), parser.GetNumberText(), where, line,
                                         report);
            }
        });
        // Counts records whose fields each had a token, even one of the wrong kind.
        if (complete)
            ++report.records;
    }
    // After a full walk one more token means surplus text. Only the first is described, however
    // many follow.
    if (!ranOut && parser.GetToken())
        report.issues.push_back(
            {parser.tokenLine(), "tokens after the last record (" + std::to_string(count) +
                                     ") are never read, starting with " + describeToken(parser)});
}

// Reads pairs until the tokens end. Unlike GlobalText::LoadScript it goes on after a duplicate id,
// so one run shows the faults behind it too.
void checkTexts(TextParser& parser, ScriptFileReport& report) {
    // Maps each id to the line where it first appeared, for the duplicate message.
    std::map<int, int> firstLine;
    bool stopped = false;
    while (parser.GetToken()) {
        int line = parser.tokenLine();
        if (parser.GetResult() != SCRIPT_TYPE_NUMBER)
            report.issues.push_back({line, "text id expects a NUMBER, found " + describeToken(parser)});
        else if (double v = parser.GetNumberBuffer(); v != std::trunc(v) || std::fabs(v) > 2147483647.0)
            report.issues.push_back({line, "text id " + numberText(v) + " is not a 32-bit whole number"});
        // Taken from the number buffer whatever kind the token was, so a bad id is reported and
        // its text is still read as the second half of the pair.
        int id = TextParser::toInt32(parser.GetNumberBuffer());

        // The issue points at the id's line, as there is no text token to point at.
        if (!parser.GetToken()) {
            report.issues.push_back({line, "text id " + std::to_string(id) +
                                               " has no text; the game gives it the last text read"});
        } else if (parser.GetResult() != SCRIPT_TYPE_STRING) {
            report.issues.push_back(
                {parser.tokenLine(),
                 "text of id " + std::to_string(id) + " expects a STRING, found " + describeToken(parser)});
        }
        // emplace leaves an existing entry alone, so a third use of an id still names the first
        // line.
        auto [it, added] = firstLine.emplace(id, line);
        if (!added) {
            // The note about the stopped load goes with the first duplicate only, because the game
            // gets no further than that one.
            report.issues.push_back({line, "duplicate text id " + std::to_string(id) + " (first at line " +
                                               std::to_string(it->second) + ")" +
                                               (stopped ? "" : stopNote(report.language))});
            stopped = true;
        }
        // Duplicates are listed again here. checkAllScripts puts the list into a set before it
        // looks for missing ids.
        report.textIds.push_back(id);
        ++report.records;
        // Reached when the last id had no text. Leaving here avoids asking for another token past
        // the end.
        if (parser.GetResult() == SCRIPT_TYPE_EOF)
            break;
    }
}

// "20, 30-35, 40" from a sorted list.
std::string compactIds(const std::vector<int>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size();) {
        // j runs to the last id of an unbroken run: for 62, 63, 64, 109 it stops at 64, and the
        // output is "62-64, 109". Two neighbours already form a range.
        std::size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1)
            ++j;
        if (!out.empty())
            out += ", ";
        out += std::to_string(ids[i]);
        if (j > i) {
            out += '-';
            out += std::to_string(ids[j]);
        }
        i = j + 1;
    }
    return out;
}

} // namespace

// The counts come from the loaders' own constants, so a changed table size reaches the checker
// without an edit here.
int scriptRecordCount(std::string_view table) {
    if (table == "weapon")
        return WeaponScript::MAX_WEAPONS;
    if (table == "transport")
        return TransportScript::MAX_TRANSPORTS;
    if (table == "property")
        return PropertyScript::MAX_PROPERTIES;
    if (table == "pet")
        return PetScript::MAX_PETS;
    if (table == "skill")
        return SkillScript::MAX_SCRIPT_SKILLS;
    if (table == "rank")
        return RankScript::MAX_RANKS;
    if (table == "speech")
        return SpeechScript::MAX_SPEECHES;
    return 0;
}

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const std::string_view> scriptTableNames() {
    return kTables;
}

std::span<const int> requiredTextIds() {
    return kRequiredTextIds;
}

// An unread file fails the check even if it has no issues. A report with no files passes.
bool ScriptCheckReport::ok() const {
    for (const auto& f : files)
        if (!f.read || !f.issues.empty())
            return false;
    return true;
}

std::string ScriptCheckReport::format() const {
    std::string out;
    std::size_t problems = 0;
    std::size_t badFiles = 0;
    for (const auto& f : files) {
        // A file that could not be read gets no count line, only its issues.
        if (f.read)
            out +=
                f.file + ": " + std::to_string(f.records) + (f.table == "text" ? " texts\n" : " records\n");
        for (const auto& issue : f.issues) {
            out += f.file;
            if (issue.line > 0) {
                out += ':';
                out += std::to_string(issue.line);
            }
            out += ": ";
            out += issue.message;
            out += '\n';
        }
        problems += f.issues.size();
        if (!f.read || !f.issues.empty())
            ++badFiles;
    }
    // The summary goes by the issue count. checkAllScripts gives each unread file a "cannot read"
    // issue, so such a file is counted here as well.
    if (problems == 0)
        out += "all " + std::to_string(files.size()) + " files clean\n";
    else
        out += std::to_string(problems) + " problem" + (problems == 1 ? "" : "s") + " in " +
               std::to_string(badFiles) + " of " + std::to_string(files.size()) + " files\n";
    return out;
}

// Does not look for missing text ids; that step belongs to checkAllScripts. An unknown table name
// becomes an issue, not an exception.
ScriptFileReport checkScriptText(std::string_view table, int eLanguage, std::u16string text,
                                 std::string file) {
    ScriptFileReport report;
    report.file = std::move(file);
    report.table = std::string(table);
    report.language = eLanguage;
    // The caller already holds the text, so reading it has succeeded, whatever the checks below
    // find.
    report.read = true;

    TextParser parser;
    parser.OpenTextString(std::move(text));
    try {
        if (table == "weapon")
            checkRecords<WeaponInfo>(parser, scriptRecordCount(table), report);
        else if (table == "transport")
            checkRecords<TransportInfo>(parser, scriptRecordCount(table), report);
        else if (table == "property")
            checkRecords<PropertyInfo>(parser, scriptRecordCount(table), report);
        else if (table == "pet")
            checkRecords<PetInfo>(parser, scriptRecordCount(table), report);
        else if (table == "skill")
            checkRecords<SkillInfo>(parser, scriptRecordCount(table), report);
        else if (table == "rank")
            checkRecords<RankInfo>(parser, scriptRecordCount(table), report);
        else if (table == "speech")
            checkRecords<SpeechInfo>(parser, scriptRecordCount(table), report);
        else if (table == "text")
            checkTexts(parser, report);
        else
            report.issues.push_back({0, "unknown table \"" + std::string(table) + "\""});
    } catch (const ScriptFormatError& e) {
        // The tokenizer can't go on after a format error, so the walk ends here. Issues and
        // records gathered before it stay in the report.
        report.issues.push_back({e.line(), std::string(e.what()) + stopNote(report.language)});
    }
    parser.CloseTextFile();
    return report;
}

// Returns one report per table and language, read or not, so a fault in one file doesn't hide the
// others.
ScriptCheckReport checkAllScripts(const ScriptTextSource& source) {
    ScriptCheckReport report;
    for (std::string_view table : kTables) {
        for (int lang = KOREAN; lang < MAX_LANGUAGES; ++lang) {
            // Serves as the default name in messages. The source receives it by reference and may
            // replace it.
            std::string file = scriptResourceName(table, lang);
            std::u16string text;
            try {
                text = source(table, lang, file);
            } catch (const std::exception& e) {
                ScriptFileReport failed;
                failed.file = file;
                failed.table = std::string(table);
                failed.language = lang;
                // Any std::exception from the source becomes an issue, and read keeps its default
                // of false.
                failed.issues.push_back({0, std::string("cannot read: ") + e.what()});
                report.files.push_back(std::move(failed));
                continue;
            }
            ScriptFileReport checked = checkScriptText(table, lang, std::move(text), file);
            // Runs after the whole file was walked. If a tokenizer error cut the walk short, ids
            // behind that point are listed as missing too.
            if (table == "text") {
                std::set<int> present(checked.textIds.begin(), checked.textIds.end());
                std::vector<int> missing;
                // Walks the sorted required list, so missing is sorted as compactIds needs it.
                for (int id : kRequiredTextIds)
                    if (!present.count(id))
                        missing.push_back(id);
                if (!missing.empty())
                    checked.issues.push_back({0, "missing text ids " + compactIds(missing)});
            }
            report.files.push_back(std::move(checked));
        }
    }
    return report;
}

} // namespace hs
