// The "KTRv1" record and its two XML payloads: exact bytes, round trips and the inputs a
// cloud slot or a player's file may hold that must be refused.

#include "persistence/game_record.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace hs {
namespace {

// The record's clock counts ticks while its playing time is in milliseconds.
constexpr std::int64_t kTicksPerMs = 10'000;

std::string repeat(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += line;
    return out;
}

// Spelled out by hand so that a change in the writer cannot change the expectation with it. The
// details count: the space before the bracket of the opening root tag, the short form for an empty
// user id, full-length arrays even when they hold zeros, and no line break after the closing root
// tag.
std::string newGamePayload() {
    return "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
           "<GameSaveData >\n"
           "  <m_lChests>0</m_lChests>\n"
           "  <m_lMoney>200</m_lMoney>\n"
           "  <m_iStones>20</m_iStones>\n"
           "  <m_iScrolls>0</m_iScrolls>\n"
           "  <m_lSellPerSecond>0</m_lSellPerSecond>\n"
           "  <m_iWeaponLevel>1</m_iWeaponLevel>\n"
           "  <m_iTransportLevel>\n"
           "    <int>1</int>\n" +
           repeat("    <int>0</int>\n", 8) +
           "  </m_iTransportLevel>\n"
           "  <m_iStorageLevel>1</m_iStorageLevel>\n"
           "  <m_ulTreasures>\n" +
           repeat("    <unsignedLong>0</unsignedLong>\n", 24) +
           "  </m_ulTreasures>\n"
           "  <m_iTowerLevel>0</m_iTowerLevel>\n"
           "  <m_fTowerCooltime>0</m_fTowerCooltime>\n"
           "  <m_iDay>1</m_iDay>\n"
           "  <m_fSkillTimer>\n" +
           repeat("    <float>0</float>\n", 4) +
           "  </m_fSkillTimer>\n"
           "  <m_iTutorial>0</m_iTutorial>\n"
           "  <m_lLastSaveTick>0</m_lLastSaveTick>\n"
           "  <m_bDisableBatterySave>false</m_bDisableBatterySave>\n"
           "  <m_bHideBalloon>false</m_bHideBalloon>\n"
           "  <m_bBGMMuted>false</m_bBGMMuted>\n"
           "  <m_bSoundMuted>false</m_bSoundMuted>\n"
           "  <m_sUserID />\n"
           "  <m_iPetLevel>\n" +
           repeat("    <int>0</int>\n", 5) +
           "  </m_iPetLevel>\n"
           "  <m_iBDRound>0</m_iBDRound>\n"
           "  <m_fBDTimeLeft>0</m_fBDTimeLeft>\n"
           "  <m_lOfflineReward>0</m_lOfflineReward>\n"
           "</GameSaveData>";
}

// Goes through Reset() instead of stopping at a default-constructed object, because these are the
// values a new game is written with.
GameSaveData newGame() {
    GameSaveData d;
    d.Reset();
    return d;
}

// Every field away from its default, the floats on values that need their last digit.
GameSaveData midGame() {
    GameSaveData d = newGame();
    // The largest unsigned 64-bit value, which would be lost if the number passed through a signed
    // or floating type on the way.
    d.m_lChests = 18'446'744'073'709'551'615ull;
    d.m_lMoney = 123'456'789'012ull;
    d.m_iStones = 345;
    d.m_iScrolls = 7;
    d.m_lSellPerSecond = 9'001;
    d.m_iWeaponLevel = 87;
    // The entries run down from 200, each different, so a swapped or shifted array shows up in the
    // comparison.
    for (int i = 0; i < SAVE_TRANSPORTS; ++i)
        d.m_iTransportLevel[static_cast<std::size_t>(i)] = 200 - i;
    d.m_iStorageLevel = 42;
    for (int i = 0; i < SAVE_PROPERTIES; ++i)
        d.m_ulTreasures[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(i) * 1'000'003u;
    d.m_iTowerLevel = 5000;
    d.m_fTowerCooltime = 0.1f;
    d.m_iDay = 1'000'000'000;
    // One third needs eight significant digits to read back as the same float, 16777216 must be
    // written without an exponent, and 1e-7 with one.
    d.m_fSkillTimer = {1.0f / 3.0f, 9.99999f, 16777216.0f, 1e-7f};
    d.m_iTutorial = 9;
    d.m_lLastSaveTick = -638'000'000'000'000'000;
    d.m_bDisableBatterySave = true;
    d.m_bHideBalloon = true;
    d.m_bBGMMuted = true;
    d.m_bSoundMuted = false;
    // Mixes the characters that XML reserves with a colon, which matters to the record around the
    // payload.
    d.m_sUserID = "a<b>&c\"d':e";
    d.m_iPetLevel = {10, 0, 3, 2, 1};
    d.m_iBDRound = 4;
    d.m_fBDTimeLeft = 86399.5f;
    d.m_lOfflineReward = 77;
    return d;
}

TEST(GameRecord, NewGamePayloadBytes) {
    EXPECT_EQ(objectToString(newGame()), newGamePayload());
}

// The record joins tag, payload and playing time with colons and is split at them again, so a raw
// colon inside the payload would cut it short. It is therefore written as a character reference,
// which the XML reader turns back. Quotes need no escape in element text and stay as they are.
TEST(GameRecord, MidGamePayloadEscapesTheUserIdAndKeepsNoColon) {
    const std::string xml = objectToString(midGame());
    EXPECT_NE(xml.find("  <m_sUserID>a&lt;b&gt;&amp;c\"d'&#58;e</m_sUserID>\n"), std::string::npos) << xml;
    EXPECT_NE(xml.find("  <m_fTowerCooltime>0.1</m_fTowerCooltime>\n"), std::string::npos);
    EXPECT_NE(
        xml.find("    <float>0.33333334</float>\n    <float>9.99999</float>\n    <float>16777216</float>\n"
                 "    <float>1e-07</float>\n"),
        std::string::npos)
        << xml;
    EXPECT_NE(xml.find("  <m_lChests>18446744073709551615</m_lChests>\n"), std::string::npos);
    EXPECT_NE(xml.find("  <m_lLastSaveTick>-638000000000000000</m_lLastSaveTick>\n"), std::string::npos);
    EXPECT_EQ(xml.find(':'), std::string::npos);
}

// Compares whole objects, so a field that is written but not read back, or the reverse, fails
// here. NaN has to be tested apart, as it never equals itself.
TEST(GameRecord, EveryFieldRoundTrips) {
    const GameSaveData d = midGame();
    EXPECT_EQ(stringToObject(objectToString(d)), d);
    const GameSaveData fresh = newGame();
    EXPECT_EQ(stringToObject(objectToString(fresh)), fresh);
}

TEST(GameRecord, SpecialFloatsRoundTrip) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), "INF"},
        {-std::numeric_limits<float>::infinity(), "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatRecordFloat(c.value), c.text);
        GameSaveData d = newGame();
        d.m_fBDTimeLeft = c.value;
        // Sets an array entry as well as the single field, so both ways of storing a float are
        // covered.
        d.m_fSkillTimer[2] = c.value;
        const GameSaveData back = stringToObject(objectToString(d));
        for (float got : {back.m_fBDTimeLeft, back.m_fSkillTimer[2]}) {
            // NaN compares unequal even to itself, so only its kind can be checked.
            if (std::isnan(c.value)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                // Negative zero equals positive zero, so the sign needs a check of its own.
                EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << got;
                EXPECT_EQ(got, c.value);
            }
        }
    }
}

TEST(GameRecord, MissingElementsKeepFreshValuesAndShortArraysTakeWhatIsThere) {
    const GameSaveData d = stringToObject("<GameSaveData><m_iDay>12</m_iDay>"
                                          "<m_iPetLevel><int>4</int></m_iPetLevel></GameSaveData>");
    // The expected object is default-constructed, without Reset(): elements absent from the XML
    // keep the constructor's values, not those of a new game. The single pet entry fills slot 0
    // and leaves the other four alone.
    GameSaveData expected;
    expected.m_iDay = 12;
    expected.m_iPetLevel[0] = 4;
    EXPECT_EQ(d, expected);
}

TEST(GameRecord, PayloadsThatAreRefused) {
    struct Case {
        const char* name;
        std::string xml;
        const char* message;
    };
    // Several inputs sit just past a limit: 2147483648 is one more than the largest int, 1e39
    // exceeds the largest float of about 3.4e38, and six pet entries meet five slots. The
    // lower-case inf is refused although INF is accepted, because the spelling must match.
    const Case cases[] = {
        {"not XML", "<GameSaveData><m_iDay>1</GameSaveData>", "bad XML"},
        {"empty", "", "bad XML"},
        {"other root", "<UsedCouponList />", "root element is <UsedCouponList>"},
        {"word for a number", "<GameSaveData><m_iDay>ten</m_iDay></GameSaveData>",
         "m_iDay: \"ten\" is not an int"},
        {"int too large", "<GameSaveData><m_iStones>2147483648</m_iStones></GameSaveData>", "m_iStones"},
        {"negative unsigned", "<GameSaveData><m_lMoney>-1</m_lMoney></GameSaveData>", "m_lMoney"},
        {"fraction in an int", "<GameSaveData><m_iDay>1.5</m_iDay></GameSaveData>", "m_iDay"},
        {"float word", "<GameSaveData><m_fBDTimeLeft>inf</m_fBDTimeLeft></GameSaveData>", "m_fBDTimeLeft"},
        {"float overflow", "<GameSaveData><m_fBDTimeLeft>1e39</m_fBDTimeLeft></GameSaveData>",
         "m_fBDTimeLeft"},
        {"bool word", "<GameSaveData><m_bBGMMuted>yes</m_bBGMMuted></GameSaveData>", "m_bBGMMuted"},
        {"long array",
         "<GameSaveData><m_iPetLevel>" + repeat("<int>1</int>", 6) + "</m_iPetLevel></GameSaveData>",
         "m_iPetLevel: more than 5 entries"},
        {"wrong array item", "<GameSaveData><m_iPetLevel><float>1</float></m_iPetLevel></GameSaveData>",
         "m_iPetLevel[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)stringToObject(c.xml);
            ADD_FAILURE() << "accepted";
        } catch (const RecordError& e) {
            // The expected text need only occur somewhere in the message, so most cases just check
            // that the offending field is named.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(GameRecord, RecordTextCarriesThePlayingTime) {
    // The second argument is the clock reading at load time, from which ToString measures the time
    // played since.
    GameData record("<x/>", 0);
    record.playingTime = 1000.0;
    // 3,600,000 ms have passed since loading, and with the 1000 ms already stored that makes
    // 3601000.
    EXPECT_EQ(record.ToString(3'600'000 * kTicksPerMs), "KTRv1:<x/>:3601000");
    // Five ticks are 0.0005 ms. The sum starts from 1000 again, so the call before must not have
    // changed the stored playing time.
    EXPECT_EQ(record.ToString(5), "KTRv1:<x/>:1000.0005");
    // Playing times are written with at most 15 significant digits, so the last digits of a very
    // large one are rounded away.
    EXPECT_EQ(formatPlayingTime(123456789012345678.0), "1.23456789012346e+17");
}

TEST(GameRecord, RecordTextsReadBack) {
    struct Case {
        const char* text;
        const char* data;
        double playingTime;
    };
    // A negative or unreadable playing time becomes 0 instead of costing the player the whole
    // record. Pieces after the third are ignored, and the tag need not match exactly, as KTRv1x
    // passes.
    const Case cases[] = {
        {"KTRv1:<a/>:3600000", "<a/>", 3'600'000.0},
        {"KTRv1:<a/>:0", "<a/>", 0.0},
        {"KTRv1:<a/>:-5", "<a/>", 0.0},
        {"KTRv1:<a/>:soon", "<a/>", 0.0},
        {"KTRv1:<a/>:12.5:extra", "<a/>", 12.5},
        {"KTRv1x:<a/>:7", "<a/>", 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GameData record = GameData::FromString(c.text, 99);
        EXPECT_EQ(record.data, c.data);
        EXPECT_EQ(record.playingTime, c.playingTime);
        // The clock reading passed in is kept unchanged, ready for the next ToString.
        EXPECT_EQ(record.loadedTime, 99);
        EXPECT_EQ(record.state, "Loaded successfully");
    }
}

TEST(GameRecord, RecordTextsThatAreRefused) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The text needs the tag and at least three pieces. The UTF-8 cases cover a byte that can
    // never occur, a character coded in more bytes than it needs, a sequence cut off at the end of
    // the text, and a surrogate. In the last case the payload alone fills the size limit, so the
    // tag, colons and time push the record over it.
    const Case cases[] = {
        {"wrong tag", "KTRv2:<a/>:1", "tag KTRv1"},
        {"no tag", "<a/>", "tag KTRv1"},
        {"one piece", "KTRv1", "one piece"},
        {"two pieces", "KTRv1:<a/>", "two pieces"},
        {"invalid UTF-8", "KTRv1:<a>\xff</a>:1", "not UTF-8"},
        {"overlong UTF-8", "KTRv1:<a>\xc0\xaf</a>:1", "not UTF-8"},
        {"cut UTF-8", "KTRv1:<a/>:1\xe2\x82", "not UTF-8"},
        {"surrogate", "KTRv1:<a>\xed\xa0\x80</a>:1", "not UTF-8"},
        {"huge", "KTRv1:" + std::string(kMaxRecordBytes, 'x') + ":1", "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)GameData::FromString(c.text, 0);
            ADD_FAILURE() << "accepted";
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Counterpart to the refusals: well-formed sequences of three and four bytes must pass.
    EXPECT_TRUE(isValidUtf8("\xea\xb2\x8c\xec\x9e\x84 \xf0\x9f\x90\x89"));
}

// The list is written with all 100 slots, so two used coupons are followed by 98 empty strings,
// and the count tells how many are in use. Reading back must give an equal list.
TEST(GameRecord, CouponPayloadBytesAndRoundTrip) {
    UsedCouponList list;
    list.UseCoupon("abcde");
    list.UseCoupon("x1y2z3");
    const std::string xml = CouponObjectToString(list);
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                   "<UsedCouponList >\n"
                   "  <m_iNumCoupons>2</m_iNumCoupons>\n"
                   "  <m_Coupons>\n"
                   "    <string>abcde</string>\n"
                   "    <string>x1y2z3</string>\n" +
                       repeat("    <string />\n", 98) +
                       "  </m_Coupons>\n"
                       "</UsedCouponList>");
    EXPECT_EQ(CouponStringToObject(xml), list);
}

TEST(GameRecord, CouponPayloadsThatAreRefused) {
    // A count of 101 or -1 falls outside the 100 slots, and so does a 101st entry. The last two
    // fail on their shape: a root element of another kind and a root that is never closed.
    const std::string cases[] = {
        "<UsedCouponList><m_iNumCoupons>101</m_iNumCoupons></UsedCouponList>",
        "<UsedCouponList><m_iNumCoupons>-1</m_iNumCoupons></UsedCouponList>",
        "<UsedCouponList><m_Coupons>" + repeat("<string>a</string>", 101) + "</m_Coupons></UsedCouponList>",
        "<GameSaveData />",
        "<UsedCouponList>",
    };
    for (const std::string& xml : cases)
        EXPECT_THROW((void)CouponStringToObject(xml), RecordError) << xml;
}

} // namespace
} // namespace hs
