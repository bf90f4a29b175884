/*
 * Keeps two sorted maps from dotted path to stored functions, one for fields and one for
 * operations, and turns text into calls on them and their results back into text. Reads and writes
 * go through lookup, which splits off an optional index and checks it before the stored function
 * runs. Values come back as ConsoleValue, and a single visitor prints them in plain or JSON form.
 * Failures found here are thrown as ConsoleError; set and call put the path in front of the
 * message where it is missing. The maps hold functions rather than values, so each read reflects
 * the target at that moment.
 */
#include "engine/console_registry.hpp"

#include "platform/json_text.hpp"

#include <cmath>

namespace hs::engine {

namespace console_detail {

void badValue(std::string_view text, std::string_view typeName) {
    throw ConsoleError("'" + std::string(text) + "' is not a valid " + std::string(typeName) + " value");
}

void outOfRange(std::string_view text, std::string_view typeName, const std::string& low,
                const std::string& high) {
    throw ConsoleError("'" + std::string(text) + "' is out of range for " + std::string(typeName) + " (" +
                       low + " to " + high + ")");
}

namespace {
// Succeeds only when from_chars consumes the whole text: "1.5x" stops at the x, so p != e and the
// text is refused. A lone "+" leaves nothing to parse and fails through ec.
template <class F> F parseFinite(std::string_view text, const char* typeName) {
    F v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (!text.empty() && text.front() == '+') {
        ++b;
        // from_chars takes a minus sign itself, so without this check "+-5" would be read as -5
        // once the plus is skipped.
        if (b != e && (*b == '-' || *b == '+'))
            badValue(text, typeName);
    }
    auto [p, ec] = std::from_chars(b, e, v);
    // The isfinite test is needed because from_chars accepts the words "inf" and "nan" as valid
    // numbers.
    if (text.empty() || ec != std::errc() || p != e || !std::isfinite(v))
        badValue(text, typeName);
    return v;
}
} // namespace

float parseFloat(std::string_view text) {
    return parseFinite<float>(text, "float");
}

double parseDouble(std::string_view text) {
    return parseFinite<double>(text, "double");
}

// The match is exact and case-sensitive: "True", "yes" and "2" all end in badValue, which doesn't
// return.
bool parseBool(std::string_view text) {
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    badValue(text, "bool");
}

} // namespace console_detail

namespace {

// Works in the value's own type because the shortest form depends on it: the float 0.1f prints as
// 0.1, but widened to double first it would print as 0.10000000149011612.
template <class F> std::string shortest(F v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

std::string jsonString(const std::string& s) {
    // A JSON reader would reject the whole dump for one stray byte: those are escaped.
    std::string out = "\"";
    platform::appendJsonEscaped(out, s, platform::BadUtf8::Escape);
    return out + "\"";
}

std::string format(const ConsoleValue& value, bool json) {
    struct V {
        bool json;
        std::string operator()(std::monostate) const { return json ? "null" : ""; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(std::uint64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            // JSON has no spelling for infinity or nan; the plain form still prints them.
            if (json && !std::isfinite(v))
                return "null";
            return shortest(v);
        }
        std::string operator()(double v) const {
            if (json && !std::isfinite(v))
                return "null";
            return shortest(v);
        }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return json ? jsonString(v) : v; }
        std::string operator()(const ConsoleValue::Array& a) const {
            std::string out = "[";
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (i)
                    out += ",";
                // Elements are formatted as JSON even in the plain form, so a lone text prints as
                // a, while an array of texts prints as ["a","b"] and its commas stay unambiguous.
                out += format(a[i], true);
            }
            return out + "]";
        }
    };
    return std::visit(V{json}, value.v);
}

// Splits "name[3]" into "name" and 3; no brackets: the whole text and no index.
bool splitIndex(std::string_view path, std::string_view& base, std::size_t& index) {
    // Set before any check, so a path without brackets returns with base complete; index is then
    // left untouched, and callers start it at 0.
    base = path;
    if (path.empty() || path.back() != ']')
        return false;
    const auto open = path.rfind('[');
    if (open == std::string_view::npos)
        throw ConsoleError("bad path '" + std::string(path) + "': ']' without '['");
    // For "data.m[3]" open is 6 and the size is 9, so this takes 9 - 6 - 2 = 1 character from
    // position 7: "3".
    const std::string_view digits = path.substr(open + 1, path.size() - open - 2);
    std::size_t v = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Refuses "[]", "[3x]" and also "[-1]", since from_chars takes no minus sign for an unsigned
    // type.
    if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size())
        throw ConsoleError("bad index '" + std::string(digits) + "' in '" + std::string(path) + "'");
    base = path.substr(0, open);
    index = v;
    return true;
}

} // namespace

std::string formatConsoleValue(const ConsoleValue& value) {
    return format(value, false);
}
std::string consoleValueJson(const ConsoleValue& value) {
    return format(value, true);
}

// Registering a path again replaces the earlier entry, so the latest target wins.
void ConsoleRegistry::add(std::string path, Field field) {
    m_fields.insert_or_assign(std::move(path), std::move(field));
}

void ConsoleRegistry::addOp(std::string path, Operation op) {
    m_operations.insert_or_assign(std::move(path), std::move(op));
}

// The returned reference points into m_fields and holds until that entry is removed. Both outputs
// are written only on success.
const ConsoleRegistry::Field& ConsoleRegistry::lookup(std::string_view path, std::size_t* index,
                                                      bool* indexed) const {
    std::string_view base;
    std::size_t i = 0;
    const bool hasIndex = splitIndex(path, base, i);
    auto it = m_fields.find(base);
    if (it == m_fields.end())
        throw ConsoleError("unknown field '" + std::string(base) + "'");
    const Field& f = it->second;
    // Tested before the range, because a scalar has size 0 and would otherwise be reported as an
    // index out of range.
    if (hasIndex && !f.isArray)
        throw ConsoleError("'" + std::string(base) + "' is not an array");
    if (hasIndex && i >= f.size)
        throw ConsoleError("index " + std::to_string(i) + " is out of range for '" + std::string(base) +
                           "' (size " + std::to_string(f.size) + ")");
    *index = i;
    *indexed = hasIndex;
    return f;
}

// Answers for the base name alone: "x[99]" gives true for a registered x of any size, and even for
// a scalar, though get would throw. A malformed index gives false.
bool ConsoleRegistry::hasField(std::string_view path) const {
    std::string_view base;
    std::size_t i = 0;
    try {
        splitIndex(path, base, i);
    } catch (const ConsoleError&) {
        return false;
    }
    return m_fields.find(base) != m_fields.end();
}

bool ConsoleRegistry::hasOperation(std::string_view path) const {
    return m_operations.find(path) != m_operations.end();
}

ConsoleValue ConsoleRegistry::get(std::string_view path) const {
    std::size_t i = 0;
    bool indexed = false;
    const Field& f = lookup(path, &i, &indexed);
    // An array named without an index is read element by element into one value; a scalar falls
    // through with i at 0.
    if (f.isArray && !indexed) {
        ConsoleValue::Array a;
        a.reserve(f.size);
        for (std::size_t k = 0; k < f.size; ++k)
            a.push_back(f.get(k));
        return {std::move(a)};
    }
    return f.get(i);
}

// Const because the registry itself doesn't change: the stored setter writes to the target outside
// it.
void ConsoleRegistry::set(std::string_view path, std::string_view text) const {
    std::size_t i = 0;
    bool indexed = false;
    const Field& f = lookup(path, &i, &indexed);
    if (!f.set)
        throw ConsoleError("field '" + std::string(path) + "' is read-only");
    if (f.isArray && !indexed)
        throw ConsoleError("'" + std::string(path) + "' is an array: set one element, as in " +
                           std::string(path) + "[0]");
    try {
        f.set(i, text);
    } catch (const ConsoleError& e) {
        // Parse errors know the text but not the field, so the path is added here, as in
        // "data.x[2]: '300' is out of range for uint8 (0 to 255)".
        throw ConsoleError(std::string(path) + ": " + e.what());
    }
}

ConsoleValue ConsoleRegistry::call(std::string_view path, const std::vector<std::string>& args) const {
    auto it = m_operations.find(path);
    if (it == m_operations.end())
        throw ConsoleError("unknown operation '" + std::string(path) + "'");
    try {
        return it->second.call(args);
    } catch (const ConsoleError& e) {
        const std::string msg = e.what();
        // The wrong-argument-count message already starts with the path; it is rethrown as it is
        // so that the path isn't printed twice.
        if (msg.rfind(std::string(path), 0) == 0)
            throw;
        throw ConsoleError(std::string(path) + ": " + msg);
    }
}

bool ConsoleRegistry::hasObject(std::string_view object) const {
    // The dot belongs to the prefix so that "Foo" doesn't match "FooBar.x".
    const std::string prefix = std::string(object) + ".";
    for (const auto& [k, v] : m_fields)
        if (k.rfind(prefix, 0) == 0)
            return true;
    for (const auto& [k, v] : m_operations)
        if (k.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// A named object without fields gives "{}", the same as an unknown name; hasObject tells the two
// apart.
std::string ConsoleRegistry::dumpJson(std::string_view object) const {
    if (!object.empty()) {
        const std::string prefix = std::string(object) + ".";
        std::string out = "{";
        bool first = true;
        for (const auto& [k, f] : m_fields) {
            if (k.rfind(prefix, 0) != 0)
                continue;
            out += first ? "" : ",";
            first = false;
            out += jsonString(k.substr(prefix.size())) + ":" + consoleValueJson(get(k));
        }
        return out + "}";
    }
    std::string out = "{";
    std::string current;
    bool firstObject = true;
    bool firstField = true;
    for (const auto& [k, f] : m_fields) {
        // Splits at the first dot, so "a.b.c" goes under object "a" with key "b.c"; a path without
        // a dot goes under the empty object name.
        const auto dot = k.find('.');
        const std::string obj = dot == std::string::npos ? std::string() : k.substr(0, dot);
        const std::string key = dot == std::string::npos ? k : k.substr(dot + 1);
        // Grouping in one pass works because the map is sorted, which keeps paths sharing an
        // "object." prefix together. firstObject is tested as well because current starts empty
        // and would equal the object name of a path without a dot, leaving its brace unopened.
        if (firstObject || obj != current) {
            if (!firstObject)
                out += "}";
            out += firstObject ? "" : ",";
            out += jsonString(obj) + ":{";
            current = obj;
            firstObject = false;
            firstField = true;
        }
        out += firstField ? "" : ",";
        firstField = false;
        out += jsonString(key) + ":" + consoleValueJson(get(k));
    }
    // Closes the last group, which no following object has closed; with no fields there is none to
    // close.
    if (!firstObject)
        out += "}";
    return out + "}";
}

// Registered fields hold raw pointers to their targets, so this has to run before the object's
// storage goes away; a later get or dump would otherwise read through a dangling pointer.
void ConsoleRegistry::removeObject(std::string_view object) {
    const std::string prefix = std::string(object) + ".";
    std::erase_if(m_fields, [&](const auto& kv) { return kv.first.rfind(prefix, 0) == 0; });
    std::erase_if(m_operations, [&](const auto& kv) { return kv.first.rfind(prefix, 0) == 0; });
}

void ConsoleRegistry::clear() {
    m_fields.clear();
    m_operations.clear();
}

} // namespace hs::engine
