/*
 * Checks AES-256 in ECB mode and Base64 first separately and then chained the way script files use
 * them. Encryption and decryption are tested against each other and against a published vector,
 * since a round trip alone would also pass if both directions shared a mistake. Bad input has to
 * raise CryptoError or Base64Error with a message that says what is wrong, and the tests match
 * parts of those messages, so rewording one means changing its row here.
 */
#include "platform/base64.hpp"
#include "platform/crypto.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace hs::platform {
namespace {

using ::testing::HasSubstr;

// Copies the characters into a buffer of its own, so the key does not depend on how long the text
// lives.
Bytes keyOf(std::string_view text) {
    const auto b = asBytes(text);
    return {b.begin(), b.end()};
}

const Bytes kKey = keyOf("Am0HDVPTDDeMW3bqQxRsOnildfjvHU1r");

TEST(Aes256Ecb, RoundTripsAnyLengthWithPkcs7Padding) {
    // Lengths on both sides of a block boundary: 15 bytes encrypt to 16, while 16 and 17 both
    // encrypt to 32.
    const std::string cases[] = {
        "",
        "a",
        "fifteen bytes!!",
        "exactly 16 bytes",
        "seventeen bytes!!",
        "thirty-two bytes of plain text!!",
        "\xEB\xAC\xB4\xEA\xB8\xB0 \xE2\x98\x83 \xF0\x9D\x84\x9E and text", // Korean, snowman, clef
    };
    for (const std::string& plain : cases) {
        SCOPED_TRACE(plain);
        const Bytes cipher = aes256EcbEncrypt(kKey, asBytes(plain));
        // PKCS#7 always adds 1..16 bytes, a whole block for an exact multiple.
        EXPECT_EQ(cipher.size(), (plain.size() / 16 + 1) * 16);
        EXPECT_EQ(asString(aes256EcbDecrypt(kKey, cipher)), plain);
    }
}

TEST(Aes256Ecb, MatchesTheStandardTestVector) {
    // FIPS-197 appendix C.3: AES-256 of one block; the second block is the padding.
    Bytes key(32), plain(16);
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<std::uint8_t>(i);
    // Gives 0x00, 0x11 and so on up to 0xff; 15 * 0x11 is 255, which still fits a byte.
    for (int i = 0; i < 16; ++i)
        plain[i] = static_cast<std::uint8_t>(i * 0x11);
    const Bytes cipher = aes256EcbEncrypt(key, plain);
    const Bytes expected = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                            0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
    // The comparison below reads 16 bytes from the cipher, so the size has to be certain first.
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), cipher.begin()));
}

TEST(Aes256Ecb, RejectsWrongKeyBadLengthsAndShortKeys) {
    const Bytes cipher = aes256EcbEncrypt(kKey, asBytes("weapon table text"));
    // Differs from the right key in its first character only. A wrong key is noticed by the
    // padding it produces, so this row depends on this particular pair of key and text.
    const Bytes otherKey = keyOf("Bm0HDVPTDDeMW3bqQxRsOnildfjvHU1r");
    // The 17-byte text encrypts to 32 bytes; 31 is no whole number of blocks.
    const Bytes truncated(cipher.begin(), cipher.end() - 1);
    const struct {
        const char* name;
        Bytes key;
        Bytes cipher;
        const char* message;
    } cases[] = {
        {"wrong key", otherKey, cipher, "wrong key or bad padding"},
        {"not whole blocks", kKey, truncated, "not a multiple of 16 bytes"},
        {"empty", kKey, {}, "empty"},
        {"short key", keyOf("short"), cipher, "key must be 32 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            aes256EcbDecrypt(c.key, c.cipher);
            ADD_FAILURE() << "no error";
        } catch (const CryptoError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    EXPECT_THROW(aes256EcbEncrypt(keyOf("short"), asBytes("x")), CryptoError);
}

TEST(Base64, KnownVectorsRoundTrip) {
    const struct {
        // A std::string, because the last row consists of zero bytes and needs its explicit length
        // of 3.
        std::string plain;
        std::string encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "+/8="},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(base64Encode(asBytes(c.plain)), c.encoded);
        // The byte count is exact: padding never turns into trailing zero bytes.
        EXPECT_EQ(asString(base64Decode(c.encoded)), c.plain);
    }
}

TEST(Base64, SkipsWhitespaceBetweenCharacters) {
    EXPECT_EQ(asString(base64Decode(" Zm9v\r\nYm\tFy\n")), "foobar");
    EXPECT_EQ(asString(base64Decode("Zm8=\n")), "fo");
}

TEST(Base64, RejectsBadInputNamingTheOffset) {
    // Offsets count every character of the text, skipped spaces too: in "Zm8= =" the second '=' is
    // at 5. An incomplete group is reported at its start, so "Zm9vYg=" names 4.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Zm9v!mFy", "'!' is not in the alphabet at offset 4"},
        {"Zm9vYm-y", "'-' is not in the alphabet at offset 6"},
        {"Zm9\x01", "byte 0x01 is not in the alphabet at offset 3"},
        {"Zm9", "3 of 4 characters (text truncated?) at offset 0"},
        {"Zm9vYg=", "3 of 4 characters (text truncated?) at offset 4"},
        {"Z===", "padding '=' in place 2 of a group at offset 1"},
        {"====", "padding '=' in place 1 of a group at offset 0"},
        {"Zg=a", "'a' after padding '=' at offset 3"},
        {"Zg==Zg==", "'Z' after the final padding at offset 4"},
        {"Zm8= =", "'=' after the final padding at offset 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            base64Decode(c.text);
            ADD_FAILURE() << "no error";
        } catch (const Base64Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

TEST(ScriptCipher, Base64OfAesOfUtf8RoundTrips) {
    // The shape of every script file: Base64 text of the encrypted UTF-8 source.
    const std::string source = "0 \"\xEB\xAA\xBD\xEB\x91\xA5\xEC\x9D\xB4\" // club\n";
    // Reading undoes the steps in reverse order: Base64 first, then AES.
    const std::string file = base64Encode(aes256EcbEncrypt(kKey, asBytes(source)));
    EXPECT_EQ(asString(aes256EcbDecrypt(kKey, base64Decode(file))), source);
}

} // namespace
} // namespace hs::platform
