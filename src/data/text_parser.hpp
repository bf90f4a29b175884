#pragma once
// Tokenizer of the game's script text: numbers, quoted strings, bare words and braces.

#include "platform/math.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hs {

enum SCRIPT_TYPE : std::int32_t {
    SCRIPT_TYPE_ERROR = 0,
    SCRIPT_TYPE_EOF,
    SCRIPT_TYPE_NUMBER,
    SCRIPT_TYPE_STRING,
    SCRIPT_TYPE_COMMAND,
    SCRIPT_TYPE_LEFT_BRACE,
    SCRIPT_TYPE_RIGHT_BRACE,
};

// Name of a token kind as the tools print it ("NUMBER", "LEFT_BRACE", ...).
const char* scriptTypeName(SCRIPT_TYPE type);

// A number run that does not parse. what() reads "bad number "1..2" at line 3".
struct ScriptFormatError : std::runtime_error {
    ScriptFormatError(const std::string& message, int line) : std::runtime_error(message), m_line(line) {}
    int line() const noexcept { return m_line; }

private:
    int m_line;
};

// Cuts one script text into tokens on demand; the loaders pull typed values through it.
//
// The buffers survive OpenTextString on purpose: a value reader that meets the end of
// the text (or a token of another kind) hands back the last number or text read, and
// the script files rely on that to repeat trailing values.
class TextParser {
public:
    // Longest number run that is still parsed; a longer one is a format error.
    static constexpr std::size_t kMaxNumberRun = 255;

    // Always true. Text from the first U+0000 on is never read.
    bool OpenTextString(std::u16string pszTextString);
    void CloseTextFile();
    bool IsOpen() const { return m_bOpen; }

    // Reads the next token. False (and SCRIPT_TYPE_EOF) at the end of the text.
    // Throws ScriptFormatError for a bad number run, std::logic_error when no text is open.
    bool GetToken();

    SCRIPT_TYPE GetResult() const { return m_eResult; }
    SCRIPT_TYPE GET_RESULT() const { return m_eResult; }
    const std::u16string& GetTextBuffer() const { return m_TextBuffer; }
    const std::u16string& GET_SCRIPT() const { return m_TextBuffer; }
    double GetNumberBuffer() const { return m_dNumberBuffer; }
    // The characters of the last number token as written, so the checker can tell
    // whether the double buffer kept the value the file gave; changes with the buffer.
    const std::string& GetNumberText() const { return m_NumberText; }

    bool CHECK_SCRIPT(std::u16string_view text) const { return m_TextBuffer == text; }

    void SKIP_TOKEN() { GetToken(); }
    void GET_TOKEN() { GetToken(); }
    // Skips one braced block: its opening token and everything up to the matching "}".
    void SKIP_BLOCK();

    void GET_FLOAT_VALUE(double& val);
    void GET_FLOAT_VALUE(float& val);
    void GET_INT_VALUE(std::int32_t& val);
    void GET_INT_VALUE(std::uint32_t& val);
    void GET_INT_VALUE(std::uint16_t& val);
    void GET_INT_VALUE(std::uint8_t& val);
    void GET_INT_VALUE(std::int64_t& val);
    void GET_INT_VALUE(std::uint64_t& val);
    void GET_STRING_VALUE(std::u16string& val);
    // The same text as UTF-8.
    void GET_STRING_VALUE(std::string& val);
    void GET_VECTOR3_VALUE(platform::Vec3& val);
    void GET_VECTOR4_VALUE(platform::Vec4& val);
    void GET_QUATERNION_VALUE(platform::Quaternion& val);

    // Line (from 1) of the current read position.
    int line() const { return m_iLine; }
    // Line on which the last token started (the end of the text for EOF).
    int tokenLine() const { return m_iTokenLine; }

    // The conversions the integer readers apply to the number buffer.
    static std::int32_t toInt32(double v);
    static std::uint32_t toUInt32(double v);
    static std::int64_t toInt64(double v);
    static std::uint64_t toUInt64(double v);
    // Single precision rounded to nearest; beyond the float range an infinity.
    static float toFloat(double v);

private:
    int peek() const;
    int read();
    void skipSpaceAndComments();
    void readNumber();
    void readString();
    void readCommand();

    std::u16string m_TextFile;
    std::size_t m_iPos = 0;
    bool m_bOpen = false;
    int m_iLine = 1;
    int m_iTokenLine = 1;

    SCRIPT_TYPE m_eResult = SCRIPT_TYPE_ERROR;
    std::u16string m_TextBuffer;
    double m_dNumberBuffer = 0.0;
    std::string m_NumberText;
};

} // namespace hs
