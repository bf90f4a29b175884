/*
 * Splits UTF-16 script text into tokens and converts them to the types the tables use.
 * OpenTextString() must come first; then each scalar getter advances by one token and copies from
 * the number or text buffer. The getters do not look at the token's kind: a number fills only the
 * number buffer, a string or command only the text buffer, so the other one still holds its
 * earlier value. Characters are consumed through read(), which also counts the lines named in
 * error messages.
 */
#include "data/text_parser.hpp"

#include "platform/utf.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace hs {

namespace {

bool isWhitespace(int c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}
// Accepts the mark in either byte order. The skipping loop calls this between any two tokens, so a
// mark in the middle of joined texts is passed over too.
bool isByteOrderMark(int c) {
    return c == 0xFEFF || c == 0xFFFE;
}
bool isNumberStart(int c) {
    return c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
}
// The x belongs to the run so that "0x10" is taken whole and refused; without it the text would
// split into the number 0 and the command "x10".
bool isNumberRunChar(int c) {
    return isNumberStart(c) || c == u'x';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal form the files use: optional leading minus, digits with at most one full
// stop, at least one digit. "5." and ".5" are numbers; "-", ".", "1..2", "1-2" and
// anything with an x are not.
bool isDecimalNumber(std::string_view run) {
    std::size_t i = 0;
    if (i < run.size() && run[i] == '-')
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < run.size(); ++i) {
        if (isDigit(run[i]))
            digits = true;
        else if (run[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

} // namespace

const char* scriptTypeName(SCRIPT_TYPE type) {
    switch (type) {
    case SCRIPT_TYPE_ERROR:
        return "ERROR";
    case SCRIPT_TYPE_EOF:
        return "EOF";
    case SCRIPT_TYPE_NUMBER:
        return "NUMBER";
    case SCRIPT_TYPE_STRING:
        return "STRING";
    case SCRIPT_TYPE_COMMAND:
        return "COMMAND";
    case SCRIPT_TYPE_LEFT_BRACE:
        return "LEFT_BRACE";
    case SCRIPT_TYPE_RIGHT_BRACE:
        return "RIGHT_BRACE";
    }
    return "UNKNOWN";
}

bool TextParser::OpenTextString(std::u16string pszTextString) {
    // A NUL ends the text; cutting it here keeps every reader below free of the check.
    if (auto nul = pszTextString.find(u'\0'); nul != std::u16string::npos)
        pszTextString.resize(nul);
    m_TextFile = std::move(pszTextString);
    m_iPos = 0;
    m_iLine = 1;
    m_iTokenLine = 1;
    m_bOpen = true;
    return true;
}

// The parser lives as long as its table, so the text's memory is given up here and not merely
// emptied. After this GetToken() throws until a new text is opened.
void TextParser::CloseTextFile() {
    m_TextFile.clear();
    m_TextFile.shrink_to_fit();
    m_iPos = 0;
    m_bOpen = false;
}

// Returns int because -1 marks the end; UTF-16 units run from 0 to 0xFFFF and cannot be mistaken
// for it.
int TextParser::peek() const {
    return m_iPos < m_TextFile.size() ? m_TextFile[m_iPos] : -1;
}

int TextParser::read() {
    if (m_iPos >= m_TextFile.size())
        return -1;
    char16_t c = m_TextFile[m_iPos++];
    // Counting line feeds alone makes "\r\n" one line.
    if (c == u'\n')
        ++m_iLine;
    return c;
}

// Loops because spaces and comments may alternate. A single slash is no comment; it stays in place
// and begins a command.
void TextParser::skipSpaceAndComments() {
    for (;;) {
        int c = peek();
        if (isWhitespace(c) || isByteOrderMark(c)) {
            read();
        } else if (c == u'/' && m_iPos + 1 < m_TextFile.size() && m_TextFile[m_iPos + 1] == u'/') {
            // The comment takes its line feed with it.
            int d;
            do
                d = read();
            while (d != -1 && d != u'\n');
        } else {
            return;
        }
    }
}

bool TextParser::GetToken() {
    if (!m_bOpen)
        throw std::logic_error("TextParser: a token was read before OpenTextString");
    skipSpaceAndComments();
    // Noted after the skipping, so an error names the line where the token begins and not the line
    // where the previous one ended.
    m_iTokenLine = m_iLine;
    int c = peek();
    if (c == -1) {
        // The buffers are left alone at the end of the text, so a getter called here returns the
        // last value of its kind again.
        m_eResult = SCRIPT_TYPE_EOF;
        return false;
    }
    if (c == u'{') {
        read();
        m_eResult = SCRIPT_TYPE_LEFT_BRACE;
    } else if (c == u'}') {
        read();
        m_eResult = SCRIPT_TYPE_RIGHT_BRACE;
    } else if (isNumberStart(c)) {
        readNumber();
    } else if (c == u'"') {
        readString();
    } else {
        readCommand();
    }
    return true;
}

void TextParser::readNumber() {
    std::size_t start = m_iPos;
    // Takes the longest run and judges it afterwards: "1-2" is one bad number, while "12abc" gives
    // the number 12 and then the command "abc".
    while (isNumberRunChar(peek()))
        read();
    std::size_t length = m_iPos - start;
    // Every character of the run is ASCII, so narrowing is exact.
    std::string run(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        run[i] = static_cast<char>(m_TextFile[start + i]);

    if (length > kMaxNumberRun) {
        // The run itself would drown the message; its length says what is wrong.
        throw ScriptFormatError("bad number of " + std::to_string(length) + " characters (at most " +
                                    std::to_string(kMaxNumberRun) + ") at line " +
                                    std::to_string(m_iTokenLine),
                                m_iTokenLine);
    }
    double value = 0.0;
    bool ok = isDecimalNumber(run);
    if (ok) {
        // A final point with no digits after it is allowed by the files; read "5." as "5".
        std::string_view digits = run;
        // back() is allowed because isDecimalNumber() has found at least one digit, so the run is
        // not empty.
        if (digits.back() == '.')
            digits.remove_suffix(1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Demands that the whole run was used; a value outside the range of double comes back as
        // an error code and is refused as well.
        ok = ec == std::errc() && end == digits.data() + digits.size();
    }
    if (!ok)
        throw ScriptFormatError("bad number \"" + run + "\" at line " + std::to_string(m_iTokenLine),
                                m_iTokenLine);
    // Stored only once the number is accepted, so a refused one leaves the previous value. The
    // text keeps the form in the file, with any final point.
    m_dNumberBuffer = value;
    m_NumberText = std::move(run);
    m_eResult = SCRIPT_TYPE_NUMBER;
}

void TextParser::readString() {
    read(); // the opening quotation mark
    std::size_t start = m_iPos;
    int c;
    // There are no escapes: everything up to the next quotation mark is text, including line
    // feeds, braces and "//".
    while ((c = peek()) != -1 && c != u'"')
        read();
    m_TextBuffer.assign(m_TextFile, start, m_iPos - start);
    // A string without its closing mark runs to the end of the text and still counts as a STRING.
    if (c == u'"')
        read();
    m_eResult = SCRIPT_TYPE_STRING;
}

void TextParser::readCommand() {
    std::size_t start = m_iPos;
    int c;
    // Only whitespace ends a command, so "name{" is a single token; a brace must stand apart to be
    // seen as one.
    while ((c = peek()) != -1 && !isWhitespace(c))
        read();
    m_TextBuffer.assign(m_TextFile, start, m_iPos - start);
    m_eResult = SCRIPT_TYPE_COMMAND;
}

void TextParser::SKIP_BLOCK() {
    // Takes the opening brace, which is why the depth starts at 1. For "{ a { b } c }" the depth
    // goes 1, 2, 1, 0 and the last brace is consumed. The end of the text also stops the loop.
    GetToken();
    int depth = 1;
    while (depth > 0 && GetToken()) {
        if (m_eResult == SCRIPT_TYPE_LEFT_BRACE)
            ++depth;
        else if (m_eResult == SCRIPT_TYPE_RIGHT_BRACE)
            --depth;
    }
}

std::int32_t TextParser::toInt32(double v) {
    using L = std::numeric_limits<std::int32_t>;
    // NaN has to be caught first: it fails both range comparisons and would reach a cast that is
    // undefined for it.
    if (std::isnan(v))
        return 0;
    // Drops the fraction toward zero, so -2.9 becomes -2. Values past the ends are held there:
    // 3000000000 gives 2147483647.
    v = std::trunc(v);
    if (v >= static_cast<double>(L::max()))
        return L::max();
    if (v <= static_cast<double>(L::min()))
        return L::min();
    return static_cast<std::int32_t>(v);
}

std::uint32_t TextParser::toUInt32(double v) {
    using L = std::numeric_limits<std::uint32_t>;
    if (std::isnan(v))
        return 0;
    v = std::trunc(v);
    // Negative values become 0 and do not wrap around: -5 gives 0.
    if (v <= 0.0)
        return 0;
    if (v >= static_cast<double>(L::max()))
        return L::max();
    return static_cast<std::uint32_t>(v);
}

// Outside the 64-bit range a plain cast is undefined; the ends of the range are the
// sound answer for a table value that big.
std::int64_t TextParser::toInt64(double v) {
    using L = std::numeric_limits<std::int64_t>;
    if (std::isnan(v))
        return 0;
    v = std::trunc(v);
    // This is 2^63. The largest int64 has no exact double and would round up to this value, so the
    // limit is written out; doubles below it fit the cast.
    if (v >= 9223372036854775808.0)
        return L::max();
    if (v <= -9223372036854775808.0)
        return L::min();
    return static_cast<std::int64_t>(v);
}

std::uint64_t TextParser::toUInt64(double v) {
    using L = std::numeric_limits<std::uint64_t>;
    if (std::isnan(v))
        return 0;
    v = std::trunc(v);
    if (v <= 0.0)
        return 0;
    // This is 2^64, the first value that no longer fits. Numbers pass through a double, so above
    // 2^53 not every integer survives: 9007199254740993 arrives as 9007199254740992.
    if (v >= 18446744073709551616.0)
        return L::max();
    return static_cast<std::uint64_t>(v);
}

void TextParser::GET_FLOAT_VALUE(double& val) {
    GetToken();
    val = m_dNumberBuffer;
}

// The runtime converts to the nearest float, so a double just above the largest float
// still rounds down to it; only from half a float step above (2^103) on is the result
// an infinity. The cast itself is undefined out there, hence the explicit ends.
float TextParser::toFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // The largest float is 2^128 - 2^104, so the sum is 2^128 - 2^103, which a double holds
    // exactly.
    constexpr double kInfinityFrom = kMax + 0x1p103;
    const double magnitude = std::fabs(v);
    // NaN compares false here and goes through the plain cast, which keeps it NaN.
    if (magnitude > kMax) {
        const float end = magnitude >= kInfinityFrom ? std::numeric_limits<float>::infinity()
                                                     : std::numeric_limits<float>::max();
        return v < 0 ? -end : end;
    }
    return static_cast<float>(v);
}

void TextParser::GET_FLOAT_VALUE(float& val) {
    GetToken();
    val = toFloat(m_dNumberBuffer);
}

void TextParser::GET_INT_VALUE(std::int32_t& val) {
    GetToken();
    val = toInt32(m_dNumberBuffer);
}

void TextParser::GET_INT_VALUE(std::uint32_t& val) {
    GetToken();
    val = toUInt32(m_dNumberBuffer);
}

void TextParser::GET_INT_VALUE(std::uint16_t& val) {
    GetToken();
    // Held to the int32 range first, then cut to the low 16 bits, so small overflows wrap: 65537
    // gives 1 and -1 gives 65535.
    val = static_cast<std::uint16_t>(static_cast<std::uint32_t>(toInt32(m_dNumberBuffer)) & 0xFFFFu);
}

void TextParser::GET_INT_VALUE(std::uint8_t& val) {
    GetToken();
    // The same steps with 8 bits: 300 gives 44 and -1 gives 255.
    val = static_cast<std::uint8_t>(static_cast<std::uint32_t>(toInt32(m_dNumberBuffer)) & 0xFFu);
}

void TextParser::GET_INT_VALUE(std::int64_t& val) {
    GetToken();
    val = toInt64(m_dNumberBuffer);
}

void TextParser::GET_INT_VALUE(std::uint64_t& val) {
    GetToken();
    val = toUInt64(m_dNumberBuffer);
}

void TextParser::GET_STRING_VALUE(std::u16string& val) {
    GetToken();
    val = m_TextBuffer;
}

void TextParser::GET_STRING_VALUE(std::string& val) {
    GetToken();
    val = platform::utf16ToUtf8(m_TextBuffer);
}

// Reads one token for each component, in the order x, y, z; brackets or commas between the numbers
// are not skipped.
void TextParser::GET_VECTOR3_VALUE(platform::Vec3& val) {
    float* components[] = {&val.x, &val.y, &val.z};
    for (float* c : components)
        GET_FLOAT_VALUE(*c);
}

void TextParser::GET_VECTOR4_VALUE(platform::Vec4& val) {
    float* components[] = {&val.x, &val.y, &val.z, &val.w};
    for (float* c : components)
        GET_FLOAT_VALUE(*c);
}

void TextParser::GET_QUATERNION_VALUE(platform::Quaternion& val) {
    // The file gives w last, after x, y and z.
    float* components[] = {&val.x, &val.y, &val.z, &val.w};
    for (float* c : components)
        GET_FLOAT_VALUE(*c);
}

} // namespace hs
