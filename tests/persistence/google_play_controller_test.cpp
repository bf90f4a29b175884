// The gateway on the real economy with a game service in memory: sign-in and the user line,
// the forwarded reports, cloud save and load, coupon redemption and record files.

#include "data/global_text.hpp"
#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "persistence/google_play_controller.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "scene/stand_ins.hpp"
#include "support/economy_rig.hpp"
#include "support/fake_game_services.hpp"
#include "support/recording_fakes.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {
namespace {

using Status = platform::GameServiceStatus;

class LoadCountingBattle : public engine::Component, public BattleFace {
public:
    bool IsInAttack() const override { return false; }
    bool IsBlackDragonsLair() const override { return false; }
    int GetBlackDragonsLairScore() const override { return 0; }
    float GetBlackDragonsLairTimer() const override { return 0.0f; }
    void AddPetDamage(float) override {}
    void AddPetSell(float) override {}
    void LoadGame() override { ++loads; }
    int loads = 0;
};

// Hands the gateway the user line and the two menus it switches. The pointers are null until the
// fixture fills them in, and they do not own anything: the scene holds the objects.
class MenuTabs : public FakeTabs {
public:
    engine::Label* GetUserIDLabel() override { return label; }
    engine::SceneObject* GetLoginMenu() override { return login; }
    engine::SceneObject* GetLogoutMenu() override { return logout; }
    engine::Label* label = nullptr;
    engine::SceneObject* login = nullptr;
    engine::SceneObject* logout = nullptr;
};

// Builds a complete, valid coupon list, one line per slot: i = 3 gives "coupon.code.3 = code3x".
// The special code has to be one of the listed codes, so changing the pattern here also means
// changing code7x and the entries used by the coupon tests.
std::string couponSettings() {
    std::string s;
    for (int i = 1; i <= GooglePlayController::MAX_COUPONS; ++i)
        s += "coupon.code." + std::to_string(i) + " = code" + std::to_string(i) + "x\n";
    s += "coupon.special = code7x\n";
    return s;
}

// Each test gets its own scene with a real balance controller and gateway, surrounded by fakes.
// The gateway talks to cloud, whose answers wait until settle() or a frame delivers them, and what
// the player would see is recorded in popups.
class GatewayTest : public ::testing::Test {
protected:
    GatewayTest() {
        platform::log::setMinLevel(platform::LogLevel::Error);
        ScriptTool::ResetForTesting();
        ScriptTool::m_iLanguage = ENGLISH;
        // Texts go in after the ScriptTool reset and the choice of language, and before the scene
        // exists, so components find them from their first setup step.
        installTexts();
        services.settings = platform::Settings::parse(couponSettings(), "test settings");
        services.clock.set(kSomeDayTicks);
        engine::Services s = services.services();
        // The scene gets a plain pointer to the fixture's own fake, so cloud has to outlive the
        // scene.
        s.gameServices = &cloud;
        scene = std::make_unique<engine::Scene>(s, 1, "gateway-test");
        engine::Scene& sc = *scene;
        balance = &addTestEconomy(sc, services);
        sc.createObject(names::kPlayer).addComponent<FakeHero>();
        sc.createObject(names::kPet).addComponent<FakePets>();
        sc.createObject(names::kBattleUI).addComponent<FakeHud>();
        popups = &sc.createObject(names::kPopup).addComponent<FakePopups>();
        connection = &sc.createObject(names::kConnection).addComponent<FakeConnection>();
        // Online is the starting state; Login does nothing without a connection, so tests of the
        // offline case switch this off themselves.
        connection->connected = true;
        battle = &sc.createObject(names::kBattle).addComponent<LoadCountingBattle>();
        tabs = &sc.createObject(names::kMainTab).addComponent<MenuTabs>();
        tabs->label = &sc.createObject("UserID").addComponent<engine::Label>();
        tabs->login = &sc.createObject("LoginMenu");
        tabs->logout = &sc.createObject("LogoutMenu");
        gateway = &AddGameServicesGateway(sc);
        AddStandIns(sc);
        // Setup runs only once every object is in the scene, including the label and menus handed
        // to tabs, so components can look each other up by name whatever order they were added in.
        sc.runSetUp();
        balance->m_bShowOpening = false;
    }
    ~GatewayTest() override {
        // The scene goes first, while the global texts and script state its components may use are
        // still there. The resets after it keep one test's globals out of the next.
        scene.reset();
        GlobalText::Instance().Reset();
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }

    // Most texts become "t" plus their id, so an expected "t88" in a test says exactly which text
    // was shown, independent of any translation.
    static void installTexts() {
        GlobalText& g = GlobalText::Instance();
        g.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        auto& texts = (*g.m_TextLocale)[ENGLISH].m_Texts;
        // These two end in a space because the user line is the text followed by the id: "t28 "
        // and "player-1" give "t28 player-1".
        for (int id = 27; id <= 28; ++id)
            texts[id] = "t" + std::to_string(id) + " ";
        for (int id = 79; id <= 94; ++id)
            texts[id] = "t" + std::to_string(id);
        // The record files' notices, and the load question's labels as the player reads them.
        for (int id = 464; id <= 479; ++id)
            texts[id] = "t" + std::to_string(id) + " {0}";
        // The loop above gave the whole range one placeholder; some entries are now replaced. A
        // refused export needs two, the file name and the reason, so "t465 {0}: {1}" becomes "t465
        // sub: not a file".
        texts[465] = "t465 {0}: {1}";
        const char* labels[] = {"Now", "Loaded", "Day", "Gold", "Weapon", "Tower", "Played"};
        // Fills 468 to 474. Text 475 keeps its "t475 {0}" form, the notice for a file that cannot
        // be read.
        for (int i = 0; i < 7; ++i)
            texts[468 + i] = labels[i];
        texts[476] = "read-only";
        texts[477] = "full";
        texts[478] = "not a file";
        texts[479] = "refused";
    }

    // Signs in and delivers the answer, then forgets the popups so a test sees only its own. The
    // connection must be up. The "authenticate" entry stays in cloud.calls, so a test that
    // compares the calls clears them itself.
    void signIn() {
        gateway->Login();
        cloud.settle();
        popups->shown.clear();
        popups->closes.clear();
    }
    // The last popup opened, as "<kind> <param> <message>".
    std::string lastPopup() const {
        // back() on an empty vector is undefined, and "none" makes a missing popup show up as a
        // readable mismatch.
        if (popups->shown.empty())
            return "none";
        const auto& p = popups->shown.back();
        return std::to_string(static_cast<int>(p.type)) + " " + std::to_string(p.param) + " " + p.message;
    }
    // Must build the same format as lastPopup, so that kind, parameter and message are compared in
    // one step. An empty message still leaves the trailing space in both.
    static std::string popup(POPUP type, int param, const std::string& message) {
        return std::to_string(static_cast<int>(type)) + " " + std::to_string(param) + " " + message;
    }

    engine::HeadlessServices services;
    FakeGameServices cloud;
    std::unique_ptr<engine::Scene> scene;
    // These point at components owned by the scene and are valid until the destructor resets it.
    BalanceController* balance = nullptr;
    FakePopups* popups = nullptr;
    FakeConnection* connection = nullptr;
    LoadCountingBattle* battle = nullptr;
    MenuTabs* tabs = nullptr;
    GooglePlayController* gateway = nullptr;
};

TEST_F(GatewayTest, SignInStoresTheIdOnceAndShowsTheUserLine) {
    // Offline, Login must stop before it reaches the service, which the empty call list shows.
    connection->connected = false;
    gateway->Login();
    EXPECT_TRUE(cloud.calls.empty());

    connection->connected = true;
    gateway->Login();
    EXPECT_FALSE(gateway->IsAuthenticated()); // the answer waits for the next poll
    // A single frame is enough to poll the service and deliver the answer; no settle() is needed
    // here.
    scene->Frame(0.016f);
    EXPECT_TRUE(gateway->IsAuthenticated());
    EXPECT_TRUE(gateway->m_bIsLogin);
    EXPECT_EQ(balance->data.m_sUserID, "player-1");
    EXPECT_EQ(tabs->label->text, "t28 player-1");
    EXPECT_FALSE(tabs->login->activeSelf());
    EXPECT_TRUE(tabs->logout->activeSelf());

    gateway->Login(); // already signed in
    // Still one entry: the offline attempt and the repeated login left no call behind.
    EXPECT_EQ(cloud.calls, std::vector<std::string>{"authenticate"});

    gateway->Logout();
    EXPECT_FALSE(gateway->IsAuthenticated());
    EXPECT_EQ(tabs->label->text, "t27 ");
    EXPECT_TRUE(tabs->login->activeSelf());

    // Another player signing in leaves the stored id alone.
    cloud.playerId = "player-2";
    gateway->Login();
    cloud.settle();
    EXPECT_EQ(balance->data.m_sUserID, "player-1");
    // The gateway names the account signed in now, while the game data keeps the id it got first.
    EXPECT_EQ(gateway->GetUserID(), "player-2");
}

TEST_F(GatewayTest, ReportsReachTheServiceOnlyWhenSignedIn) {
    // The same reports run twice, signed out and signed in, so the sign-in is the only difference
    // between silence and five calls.
    auto reportAll = [&] {
        gateway->UnlockAchievement("NewWeapon");
        gateway->IncreaseAchievement("Magician", 1);
        gateway->ReportRanking("leaderboard_adventure_days", 12);
        gateway->ShowAchievement();
        gateway->ShowRanking("any");
    };
    reportAll();
    EXPECT_TRUE(cloud.calls.empty());
    signIn();
    // Drops the "authenticate" entry left by signIn, as the whole list is compared below. There an
    // unlock appears as progress 100, and ShowRanking opens the leaderboards without passing its
    // name on.
    cloud.calls.clear();
    reportAll();
    EXPECT_EQ(cloud.calls, (std::vector<std::string>{"progress NewWeapon 100", "increment Magician 1",
                                                     "score leaderboard_adventure_days 12",
                                                     "show achievements", "show leaderboards"}));
}

TEST_F(GatewayTest, SavedGameGoesToAFreshGameAndCarriesThePlayingTime) {
    signIn();
    balance->data.m_lMoney = 123456;
    balance->data.m_iDay = 77;
    // 0.1f has no exact binary form. The exact comparison after the load holds only if the
    // record's text keeps enough digits to give back the same float.
    balance->data.m_fTowerCooltime = 0.1f;
    gateway->SaveGame();
    cloud.settle();
    EXPECT_EQ(lastPopup(), popup(GENERIC_NOTICE, 0, "t88"));
    const std::string stored = cloud.slotText(GooglePlayController::kGameSlot);
    // rfind with position 0 tests for a prefix. A record is the tag, the XML and the playing time,
    // separated by colons; without the right start the rest of the test means nothing, hence the
    // ASSERT.
    ASSERT_EQ(stored.rfind("KTRv1:<?xml", 0), 0u) << stored;
    EXPECT_NE(cloud.lastUpdate.description.find("Saved Game at "), std::string::npos);

    // The live game moves on, then the cloud copy comes back in its place.
    balance->data.m_lMoney = 5;
    balance->data.m_iDay = 3;
    // Two seconds pass before the load. If the next save counted time from the start of the scene
    // instead of from the load, its playing time would come out at least 2000 ms too high.
    services.clock.advanceSeconds(2.0);
    gateway->LoadGame();
    cloud.settle();
    // The waiting popup gives way to the question with both games; nothing is replaced yet.
    EXPECT_EQ(popups->closes.size(), 2u);
    ASSERT_EQ(popups->shown.back().type, LOAD_GAME);
    // The live game stands on the left and the cloud copy on the right: day 3 now, 77 in the slot.
    EXPECT_NE(popups->shown.back().message.find("Day  3  |  77\n"), std::string::npos);
    EXPECT_EQ(balance->data.m_iDay, 3);
    EXPECT_TRUE(gateway->HasLoadWaiting());
    // Only this step replaces the live data and tells the battle to reload; until then the fetched
    // game is merely held.
    gateway->ConfirmLoad();
    EXPECT_FALSE(gateway->HasLoadWaiting());
    EXPECT_EQ(balance->data.m_lMoney, 123456u);
    EXPECT_EQ(balance->data.m_iDay, 77);
    EXPECT_EQ(balance->data.m_fTowerCooltime, 0.1f);
    EXPECT_EQ(battle->loads, 1);
    EXPECT_EQ(gateway->slot0.state, "Loaded successfully");

    // The next save reports the stored playing time plus the time since the load.
    const double before = gateway->slot0.playingTime;
    services.clock.advanceSeconds(3.0);
    gateway->SaveGame();
    cloud.settle();
    // Playing time is in milliseconds, so three seconds add 3000. The cast drops any fraction, as
    // the service takes whole milliseconds.
    EXPECT_EQ(cloud.lastUpdate.playedTime.count(), static_cast<std::int64_t>(before + 3000.0));
}

TEST_F(GatewayTest, CloudFailuresLeaveTheLiveGame) {
    // Each row picks save or load, the status the service gives at each of its three steps, the
    // text already in the slot and the notice expected.
    struct Case {
        const char* name;
        bool saving;
        Status open, read, commit;
        std::string stored;
        std::string notice;
    };
    // A record that would load. The rows using it can fail only through their status, not because
    // of the text.
    const std::string good = "KTRv1:" + objectToString(GameSaveData{}) + ":5";
    const Case cases[] = {
        {"save: open fails", true, Status::NetworkError, Status::Ok, Status::Ok, "", "t85"},
        {"save: write fails", true, Status::Ok, Status::Ok, Status::WriteFailed, "", "t89"},
        {"load: open fails", false, Status::Conflict, Status::Ok, Status::Ok, good, "t85"},
        {"load: read fails", false, Status::Ok, Status::ReadFailed, Status::Ok, good, "t87"},
        {"load: empty slot", false, Status::Ok, Status::Ok, Status::Ok, "", "t86"},
        {"load: wrong tag", false, Status::Ok, Status::Ok, Status::Ok, "KTRv9:<GameSaveData />:1", "t87"},
        {"load: two pieces", false, Status::Ok, Status::Ok, Status::Ok, "KTRv1:<GameSaveData />", "t87"},
        {"load: bad XML", false, Status::Ok, Status::Ok, Status::Ok, "KTRv1:<GameSaveData>:1", "t87"},
        {"load: bad value", false, Status::Ok, Status::Ok, Status::Ok,
         "KTRv1:<GameSaveData><m_iDay>x</m_iDay></GameSaveData>:1", "t87"},
        {"load: not UTF-8", false, Status::Ok, Status::Ok, Status::Ok,
         "KTRv1:<GameSaveData>\xfe</GameSaveData>:1", "t87"},
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three statuses are set for every row, so a failure from the row before cannot leak
        // into this one.
        cloud.openStatus = c.open;
        cloud.readStatus = c.read;
        cloud.commitStatus = c.commit;
        cloud.setSlotText(GooglePlayController::kGameSlot, c.stored);
        // A marker day: if a failed load replaced the data even partly, 42 would be likely to
        // change.
        balance->data.m_iDay = 42;
        popups->shown.clear();
        popups->closes.clear();
        c.saving ? gateway->SaveGame() : gateway->LoadGame();
        cloud.settle();
        EXPECT_EQ(lastPopup(), popup(GENERIC_NOTICE, 0, c.notice));
        // The waiting popup is closed exactly once per attempt, on the failing paths too;
        // otherwise the player would be left looking at it.
        EXPECT_EQ(popups->closes, std::vector<bool>{false});
        EXPECT_EQ(balance->data.m_iDay, 42);
        EXPECT_EQ(battle->loads, 0);
        // The slot must hold its old text afterwards, which matters most for the failed write: the
        // earlier save survives.
        EXPECT_EQ(cloud.slotText(GooglePlayController::kGameSlot), c.stored);
    }
}

TEST_F(GatewayTest, CloudStepsNeedANetworkAndASignIn) {
    gateway->SaveGame();
    EXPECT_EQ(lastPopup(), popup(LOGIN_REQUIRED, 0, ""));
    // Now both conditions fail, and the notice is the network one, so the connection is checked
    // before the sign-in.
    connection->connected = false;
    gateway->LoadGame();
    EXPECT_EQ(lastPopup(), popup(GENERIC_NOTICE, 0, "t79"));
    EXPECT_EQ(popups->closes.size(), 2u);
    EXPECT_TRUE(cloud.calls.empty());
}

TEST_F(GatewayTest, CouponEntries) {
    // Rows run in order on one fixture and build on each other: "used before" fails only because
    // "capitals redeem" has just used the same code. The stones column is the gain from that row,
    // not the total.
    struct Case {
        const char* name;
        bool connected, signedIn;
        std::string entry;
        std::string popup;
        int stones;
    };
    const Case cases[] = {
        {"offline", false, true, "code1x", popup(USE_COUPON_FAILED, 0, "t93"), 0},
        {"signed out", true, false, "code1x", popup(LOGIN_REQUIRED, 0, ""), 0},
        {"unknown", true, true, "nocode", popup(USE_COUPON_FAILED, 0, "t94"), 0},
        {"trailing space", true, true, "code2x ", popup(USE_COUPON_FAILED, 0, "t94"), 0},
        {"capitals redeem", true, true, "CODE3X", popup(USE_COUPON, 10, ""), 10},
        {"used before", true, true, "code3x", popup(USE_COUPON_FAILED, 0, "t91"), 0},
        {"special code", true, true, "code7x", popup(USE_COUPON, 30, ""), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The connection comes up first because signIn cannot work offline; the row's own state is
        // set afterwards. That is how "offline" gets a signed-in player without a network.
        connection->connected = true;
        if (c.signedIn && !gateway->IsAuthenticated())
            signIn();
        if (!c.signedIn && gateway->IsAuthenticated())
            gateway->Logout();
        connection->connected = c.connected;
        popups->shown.clear();
        const int stones = balance->data.m_iStones;
        gateway->EnterCoupon(c.entry);
        cloud.settle();
        EXPECT_EQ(lastPopup(), c.popup);
        EXPECT_EQ(balance->data.m_iStones - stones, c.stones);
    }
    // Reads the record back from the cloud slot rather than from memory, which proves that the
    // redemptions were saved there.
    const UsedCouponList stored =
        CouponStringToObject(GameData::FromString(cloud.slotText(GooglePlayController::kCouponSlot), 0).data);
    // Only two of the seven rows redeem. CODE3X is stored in small letters, which is why code3x is
    // then recognised as used.
    EXPECT_EQ(stored.m_iNumCoupons, 2);
    EXPECT_EQ(stored.m_Coupons[0], "code3x");
    EXPECT_EQ(stored.m_Coupons[1], "code7x");
}

TEST_F(GatewayTest, CouponUsedOnAnotherMachineOrFullRecordGivesNoStones) {
    signIn();
    // The code is marked as used only in the cloud record, while this game's own list is still
    // empty. The cloud record has to decide, and the local list takes it over.
    UsedCouponList elsewhere;
    elsewhere.UseCoupon("code5x");
    cloud.setSlotText(GooglePlayController::kCouponSlot, "KTRv1:" + CouponObjectToString(elsewhere) + ":1");
    const int stones = balance->data.m_iStones;
    gateway->EnterCoupon("code5x");
    cloud.settle();
    EXPECT_EQ(lastPopup(), popup(USE_COUPON_FAILED, 0, "t91"));
    EXPECT_EQ(balance->coupon, elsewhere);

    UsedCouponList full;
    // Fills the record to its limit with codes such as "old0xx". The new code6x is valid and
    // unused, so only the lack of room can refuse it.
    for (int i = 0; i < UsedCouponList::MAX_COUPONS; ++i)
        full.UseCoupon("old" + std::to_string(i) + "xx");
    const std::string fullText = "KTRv1:" + CouponObjectToString(full) + ":1";
    cloud.setSlotText(GooglePlayController::kCouponSlot, fullText);
    gateway->EnterCoupon("code6x");
    cloud.settle();
    EXPECT_EQ(lastPopup(), popup(USE_COUPON_FAILED, 0, "t92"));
    EXPECT_EQ(cloud.slotText(GooglePlayController::kCouponSlot), fullText);
    // The count was taken before the first attempt, so this covers both refusals.
    EXPECT_EQ(balance->data.m_iStones, stones);
}

TEST_F(GatewayTest, CouponSlotFailuresRestoreTheUsedCodes) {
    // The number in the notice tells the steps apart: 1 for the open, 2 for a record that cannot
    // be read or parsed, 3 for the write.
    struct Case {
        const char* name;
        Status read, commit;
        std::string stored;
        std::string notice;
    };
    const Case cases[] = {
        {"read fails", Status::ReadFailed, Status::Ok, "", "t90(2)"},
        {"bad record", Status::Ok, Status::Ok, "KTRv1:<UsedCouponList><m_iNumCoupons>x", "t90(2)"},
        {"write fails", Status::Ok, Status::WriteFailed, "", "t90(3)"},
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloud.readStatus = c.read;
        cloud.commitStatus = c.commit;
        cloud.setSlotText(GooglePlayController::kCouponSlot, c.stored);
        const int stones = balance->data.m_iStones;
        gateway->EnterCoupon("code9x");
        cloud.settle();
        EXPECT_EQ(lastPopup(), popup(GENERIC_NOTICE, 0, c.notice));
        // A failed attempt must not leave the code in the local list, or the next try would be
        // refused as already used.
        EXPECT_EQ(balance->coupon.m_iNumCoupons, 0);
        EXPECT_EQ(balance->data.m_iStones, stones);
    }
    // The open failing, and after every failure the same code still redeems.
    cloud.readStatus = Status::Ok;
    cloud.commitStatus = Status::Ok;
    cloud.openStatus = Status::NetworkError;
    gateway->EnterCoupon("code9x");
    cloud.settle();
    EXPECT_EQ(lastPopup(), popup(GENERIC_NOTICE, 0, "t90(1)"));
    cloud.openStatus = Status::Ok;
    gateway->EnterCoupon("code9x");
    cloud.settle();
    EXPECT_EQ(lastPopup(), popup(USE_COUPON, 10, ""));
    // After four failures with the same code it counts once, so none of them left a trace.
    EXPECT_EQ(balance->coupon.m_iNumCoupons, 1);
}

TEST_F(GatewayTest, CouponSettingsAreChecked) {
    const std::string bad[] = {
        "coupon.code.1 = abcde\n",                      // a partial list
        couponSettings() + "coupon.code.3 = ABCDE\n",   // capitals
        couponSettings() + "coupon.code.4 = abc\n",     // too short
        couponSettings() + "coupon.code.5 = code1x\n",  // twice
        couponSettings() + "coupon.special = zzzzzz\n", // not in the list
    };
    // Every text here has to be refused as a whole with a SettingsError, whichever rule it breaks.
    for (const std::string& text : bad)
        EXPECT_THROW(gateway->SetCoupons(platform::Settings::parse(text, "t")), platform::SettingsError)
            << text;
    // Settings with no coupon keys are allowed, unlike a partial list, and simply leave no codes
    // to redeem.
    gateway->SetCoupons(platform::Settings::parse("", "t"));
    EXPECT_TRUE(gateway->m_coupons.empty());
}

TEST_F(GatewayTest, ExportedGameImportsAndBadFilesChangeNothing) {
    ScratchDir dir;
    const std::string file = (dir.path() / "backup.ktr").string();
    balance->data.m_iDay = 500;
    balance->data.m_lMoney = 9999;
    EXPECT_TRUE(gateway->ExportGame(file));
    EXPECT_EQ(lastPopup(), popup(GENERIC_NOTICE, 0, "t464 backup.ktr"));
    // The export writes to a ".part" name first; a finished export leaves nothing under it.
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));

    balance->data.m_iDay = 2;
    balance->data.m_lMoney = 1;
    // True means that the file was read and the question is open, not that the game was replaced:
    // the day is still 2 until ConfirmLoad.
    EXPECT_TRUE(gateway->ImportGame(file));
    EXPECT_EQ(popups->shown.back().type, LOAD_GAME);
    EXPECT_EQ(popups->shown.back().param, kLoadQuestionFromFile);
    EXPECT_EQ(balance->data.m_iDay, 2);
    gateway->ConfirmLoad();
    EXPECT_EQ(balance->data.m_iDay, 500);
    EXPECT_EQ(balance->data.m_lMoney, 9999u);
    EXPECT_EQ(battle->loads, 1);
    EXPECT_EQ(lastPopup(), popup(GENERIC_NOTICE, 0, "t466 backup.ktr"));

    auto write = [&](const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned. Binary mode keeps them unchanged.
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
        return (dir.path() / name).string();
    };
    std::filesystem::create_directory(dir.path() / "sub");
    // The link points at the good backup, so its refusal below can only be due to its being a
    // link.
    std::filesystem::create_symlink(file, dir.path() / "link.ktr");
    // A file that cannot be read says so; one that reads but holds no game says that.
    const struct {
        // Each content row breaks one rule: the tag, the number of pieces, the XML, a number's
        // range, the encoding or the size. 99999999999, for one, is beyond 2147483647, the largest
        // 32-bit int. The path through ".." leads to the valid backup and is refused all the same.
        std::string path;
        std::string notice;
    } cases[] = {
        {"", "t475 "},
        {write("tag.ktr", "KTRv2:<GameSaveData />:1"), "t467 tag.ktr"},
        {write("short.ktr", "KTRv1:<GameSaveData />"), "t467 short.ktr"},
        {write("xml.ktr", "KTRv1:<GameSaveData:1"), "t467 xml.ktr"},
        {write("range.ktr", "KTRv1:<GameSaveData><m_iStones>99999999999</m_iStones></GameSaveData>:1"),
         "t467 range.ktr"},
        {write("utf8.ktr", "KTRv1:<GameSaveData><m_sUserID>\xc3</m_sUserID></GameSaveData>:1"),
         "t467 utf8.ktr"},
        {write("empty.ktr", ""), "t467 empty.ktr"},
        {write("huge.ktr", "KTRv1:" + std::string(kMaxRecordBytes + 1, ' ') + ":1"), "t467 huge.ktr"},
        {(dir.path() / "missing.ktr").string(), "t475 missing.ktr"},
        {(dir.path() / "sub").string(), "t475 sub"},
        {(dir.path() / "sub" / ".." / "backup.ktr").string(), "t475 backup.ktr"},
        {(dir.path() / "link.ktr").string(), "t475 link.ktr"},
    };
    balance->data.m_iDay = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        popups->closes.clear();
        EXPECT_FALSE(gateway->ImportGame(c.path));
        EXPECT_EQ(lastPopup(), popup(GENERIC_NOTICE, 0, c.notice));
        EXPECT_EQ(popups->closes, std::vector<bool>{false});
        EXPECT_EQ(balance->data.m_iDay, 3);
    }
    // Still the one load confirmed earlier; no bad file reached the battle.
    EXPECT_EQ(battle->loads, 1);

    // Exports go only where asked: not through a link, not into a missing folder; the notice
    // names the file and why.
    const struct {
        std::string path;
        std::string notice;
    } refused[] = {
        {(dir.path() / "link.ktr").string(), "t465 link.ktr: not a file"},
        {(dir.path() / "no" / "x.ktr").string(), "t465 x.ktr: refused"},
        {(dir.path() / "sub" / ".." / "x.ktr").string(), "t465 x.ktr: refused"},
        {(dir.path() / "sub").string(), "t465 sub: not a file"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(gateway->ExportGame(c.path)) << c.path;
        EXPECT_EQ(lastPopup(), popup(GENERIC_NOTICE, 0, c.notice));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.ktr"));

    // Nor through a link planted under the name the file is first written to.
    const std::string planted = write("elsewhere.txt", "keep");
    // If the export followed this link, it would overwrite elsewhere.txt, so its "keep" must
    // survive and y.ktr must not appear.
    std::filesystem::create_symlink(planted, dir.path() / "y.ktr.part");
    EXPECT_FALSE(gateway->ExportGame((dir.path() / "y.ktr").string()));
    std::ifstream kept(planted);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "y.ktr"));
}

TEST_F(GatewayTest, LoadQuestionShowsBothGames) {
    balance->data.m_iDay = 3;
    balance->data.m_lMoney = 250;
    balance->data.m_iWeaponLevel = 4;
    balance->data.m_iTowerLevel = 0;
    // This becomes the live playing time: 125 seconds show as "0h 02m", with the seconds dropped
    // and the minutes padded to two digits.
    services.clock.advanceSeconds(125.0);
    GameSaveData saved;
    saved.m_iDay = 1200;
    // Above 4294967295, so the amount shows correctly only if it stays 64 bits wide all the way
    // into the text.
    saved.m_lMoney = 18'000'000'000ull;
    saved.m_iWeaponLevel = 150;
    saved.m_iTowerLevel = 37;
    // The second argument is the loaded game's playing time in milliseconds: 10,861,000 is 3 h 1
    // min 1 s, shown as "3h 01m".
    EXPECT_EQ(gateway->LoadQuestion(saved, 3.0 * 3600'000 + 61'000), "Now  |  Loaded\n"
                                                                     "Day  3  |  1200\n"
                                                                     "Gold  250  |  18000000000\n"
                                                                     "Weapon / Tower  4 / 0  |  150 / 37\n"
                                                                     "Played  0h 02m  |  3h 01m");

    // Saying no drops the loaded game: the next question fetches again.
    signIn();
    cloud.setSlotText(GooglePlayController::kGameSlot, "KTRv1:" + objectToString(saved) + ":1");
    gateway->LoadGame();
    cloud.settle();
    EXPECT_TRUE(gateway->HasLoadWaiting());
    gateway->CancelLoad();
    // With nothing waiting any more, confirming has no effect: the day stays 3 and the battle is
    // not reloaded.
    gateway->ConfirmLoad();
    EXPECT_EQ(balance->data.m_iDay, 3);
    EXPECT_EQ(battle->loads, 0);
}

} // namespace
} // namespace hs::test
