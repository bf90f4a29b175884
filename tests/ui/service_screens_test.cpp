// The game-service screens: what each row shows for the component's state, and that the
// screens hang on the component only while they live.

#include "economy/achievement_controller.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "scene/layout_types.hpp"
#include "scene/scenes.hpp"
#include "support/game_settings.hpp"
#include "support/recording_fakes.hpp"
#include "support/shipped_layouts.hpp"
#include "ui/service_screens.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {
namespace {

using platform::AchievementState;
using platform::LeaderboardState;

// A component that answers Show* at once with the state a test gives it.
class FakeServices : public platform::GameServices {
public:
    void Poll() override {}
    // signedIn alone decides the identity: when it is false the id, the name and the picture are
    // all empty strings.
    bool IsSignedIn() const override { return signedIn; }
    void Authenticate(std::function<void(bool)>) override {}
    void SignOut() override {}
    std::string PlayerId() const override { return signedIn ? "local-1" : ""; }
    std::string DisplayName() const override { return signedIn ? "Ada Lovelace" : ""; }
    std::string PictureSprite() const override { return signedIn ? "ui_service_player" : ""; }
    void ReportProgress(std::string_view, double) override {}
    void IncrementAchievement(std::string_view, int) override {}
    void ReportScore(std::int64_t, std::string_view, std::function<void(bool)>) override {}
    // Hands over the stored list within the call itself, so rows can be checked as soon as the
    // screen is opened, with no Poll or frame between. Without registered screens the call does
    // nothing.
    void ShowAchievements() override {
        if (screens)
            screens->ShowAchievementList(achievements);
    }
    void ShowLeaderboards() override {
        if (screens)
            screens->ShowLeaderboardList(leaderboards);
    }
    // Keeps the pointer without owning it. Tests read it back to see whether the screens have
    // attached or let go.
    void SetScreens(platform::GameServiceScreens* s) override { screens = s; }
    // The slot calls, like Authenticate and ReportScore above, ignore their callbacks, so this
    // fake cannot serve a test that waits for a reply from them.
    void OpenSlot(std::string_view, platform::SlotSource,
                  std::function<void(platform::GameServiceStatus, platform::SlotHandle)>) override {}
    void ReadSlot(platform::SlotHandle,
                  std::function<void(platform::GameServiceStatus, std::vector<std::uint8_t>)>) override {}
    void CommitSlot(platform::SlotHandle, platform::SlotUpdate, std::vector<std::uint8_t>,
                    std::function<void(platform::GameServiceStatus)>) override {}

    bool signedIn = true;
    platform::GameServiceScreens* screens = nullptr;
    std::vector<AchievementState> achievements;
    std::vector<LeaderboardState> leaderboards;
};

class ServiceScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        addShippedLayouts(headless.assets);
        // The fake replaces the service in this value before the scene is built from it, so the
        // screens meet the fake from the start.
        engine::Services s = headless.services();
        s.gameServices = &fake;
        scene = std::make_unique<engine::Scene>(s, 1, "game");
        scene->createObject(names::kAchievements).addComponent<AchievementController>();
        AddServiceScreens(*scene, gameLayoutTypes());
        scene->runSetUp();
        screens = scene->Find<ServiceScreens>(names::kServiceScreens);
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // screens without a null check.
        ASSERT_NE(screens, nullptr);
    }
    // Going through the console tests the command names and their link to the screens as well as
    // the methods behind them.
    void call(const char* path) { scene->console().call(path, {}); }
    // Values come back as text, so a flag is compared with "true" or "false".
    std::string get(const char* path) { return engine::formatConsoleValue(scene->console().get(path)); }

    // headless and fake are declared before scene, so they outlive it and the screens can still
    // detach from a live fake when a test ends.
    engine::HeadlessServices headless;
    FakeServices fake;
    std::unique_ptr<engine::Scene> scene;
    ServiceScreens* screens = nullptr;
};

TEST_F(ServiceScreensTest, AchievementRowsShowTheStateOfEachAchievementInTheGamesOrder) {
    EXPECT_EQ(fake.screens, screens);
    EXPECT_EQ(get("ServiceScreens.IsOpen"), "false");
    // Entries have to be matched to rows by id, since the list names only some of the game's
    // achievements. Three entries are unlocked, but the last id is unknown to the game, which
    // leaves the 2 that the summary counts.
    fake.achievements = {
        {"achievement_buy_a_cart", true, 0, 0},        {"achievement_master_diver", false, 30, 200},
        {"achievement_magician", false, 4, 0},         {"achievement_golden_chest_watcher", true, 5, 5},
        {"achievement_from_another_game", true, 0, 0},
    };
    call("ServiceScreens.OpenAchievements");
    EXPECT_EQ(get("ServiceScreens.AchievementsShown"), "true");
    // Unlocked wins over the steps, as the 5 of 5 of Golden Chest Watcher shows. Otherwise steps
    // with a total read "30 / 200" and steps with a total of 0 read "4 steps". New Weapon,
    // Breakthrough 1000 Days and Great Magician are not in the service's list at all and count as
    // locked.
    const struct {
        int row;
        const char* name;
        const char* state;
        const char* icon;
    } cases[] = {
        {AchievementController::NewWeapon, "New Weapon", "Locked", "ui_service_locked"},
        {AchievementController::BuyACart, "Buy A Cart", "Unlocked", "ui_service_unlocked"},
        {AchievementController::Breakthrough1000Days, "Breakthrough 1000 Days", "Locked",
         "ui_service_locked"},
        {AchievementController::MasterDiver, "Master Diver", "30 / 200", "ui_service_locked"},
        {AchievementController::Magician, "Magician", "4 steps", "ui_service_locked"},
        {AchievementController::GoldenChestWatcher, "Golden Chest Watcher", "Unlocked",
         "ui_service_unlocked"},
        {AchievementController::GreatMagician, "Great Magician", "Locked", "ui_service_locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The enumeration value is the row's index, whatever the entry's place in the service's
        // list.
        const auto& row = screens->m_achievementRows[static_cast<std::size_t>(c.row)];
        EXPECT_EQ(row.name->text, c.name);
        EXPECT_EQ(row.state->text, c.state);
        EXPECT_EQ(row.icon->spriteName, c.icon);
    }
    // An id the game does not have is not counted.
    EXPECT_EQ(get("ServiceScreens.Summary"), "2 of 37 unlocked");
    EXPECT_EQ(screens->m_AchievementPlayer->text, "Ada Lovelace");

    // The other screen replaces it; the close button closes whichever is open.
    call("ServiceScreens.OpenLeaderboards");
    EXPECT_EQ(get("ServiceScreens.AchievementsShown"), "false");
    EXPECT_EQ(get("ServiceScreens.LeaderboardsShown"), "true");
    call("ServiceScreens.Close");
    EXPECT_EQ(get("ServiceScreens.IsOpen"), "false");
}

TEST_F(ServiceScreensTest, LeaderboardRowsShowTheBestAndTheLatestScores) {
    // The first number is the best score and the inner list holds the latest ones, shown in the
    // order given. Thousands are grouped, so 1234567 reads "1,234,567".
    LeaderboardState days{"leaderboard_adventure_days", 1234567, {{1234567, 0}, {999, 0}}};
    LeaderboardState lair{"leaderboard_blackdragon_floor", -5, {{-5, 0}}};
    fake.leaderboards = {days, lair};
    screens->OpenLeaderboards();
    // Hoardspire Height has no entry in the service's list and shows a lone "-", which must stay
    // distinct from a real negative score such as "-5".
    const struct {
        int row;
        const char* name;
        const char* best;
        const char* recent;
    } cases[] = {
        {AchievementController::HOARDSPIRE_HEIGHT, "Hoardspire Height", "-", "No score posted yet"},
        {AchievementController::ADVENTURE_DAYS, "Adventure Days", "1,234,567", "Latest: 1,234,567, 999"},
        {AchievementController::BLACK_DRAGON_FLOOR, "Black Dragon Floor", "-5", "Latest: -5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& row = screens->m_leaderboardRows[static_cast<std::size_t>(c.row)];
        EXPECT_EQ(row.name->text, c.name);
        EXPECT_EQ(row.best->text, c.best);
        EXPECT_EQ(row.recent->text, c.recent);
    }
}

TEST_F(ServiceScreensTest, TheScreensLetGoOfTheComponentWithTheScene) {
    // Changed after set-up, and no frame runs before the checks, so the screen has to take the
    // sign-in state when it opens.
    fake.signedIn = false;
    screens->OpenAchievements();
    EXPECT_EQ(screens->m_AchievementPlayer->text, "");
    // Without a picture name the picture is switched off instead of being drawn with an empty
    // sprite.
    EXPECT_FALSE(screens->m_AchievementPicture->enabled());
    // Destroys the scene while the fake is still alive. A pointer left behind would refer to
    // screens that are gone, and the next Show call would follow it.
    scene.reset();
    EXPECT_EQ(fake.screens, nullptr);
}

// In the game scene the achievement controller is placed, the economy's reports reach the
// gateway through it, and the screens hang on the services the host gave.
TEST(ServiceScreensInTheGame, AchievementsReachTheGatewayAndTheScreensAreWired) {
    engine::HeadlessServices headless;
    headless.settings = gameSettings();
    addShippedLayouts(headless.assets);
    // Declared before the scene because locals are destroyed in reverse order: the screens let go
    // of the fake while the scene is being destroyed.
    FakeServices fake;
    engine::Services services = headless.services();
    services.gameServices = &fake;
    engine::Scene scene(services, GAME_SCENE, "game");
    // Placed under the gateway's name before the game scene is built, so the reports of the
    // achievement controller end up in gateway.calls.
    auto& gateway = scene.createObject(names::kGooglePlay).addComponent<RecordingGameService>();
    buildGameScene(scene, {});
    scene.runSetUp();
    ASSERT_NE(scene.Find<AchievementController>(names::kAchievements), nullptr);
    EXPECT_EQ(fake.screens, scene.Find<ServiceScreens>(names::kServiceScreens));

    // Gives enough gold for the upgrade. The test makes no report itself, so the rank line has to
    // travel from the economy through the achievement controller to the gateway.
    scene.console().set("data.m_lMoney", "1000000");
    EXPECT_EQ(engine::formatConsoleValue(scene.console().call("BalanceController.UpgradeWeapon", {"1"})),
              "true");
    // On failure the whole list of recorded calls is printed, which shows whether the report was
    // missing or had another value.
    EXPECT_TRUE(gateway.has("rank leaderboard_weapon_level 2")) << ::testing::PrintToString(gateway.calls);
}

TEST(ServiceScreenTitles, EnumerationNamesReadAsTitles) {
    // A new word starts at a capital or at the first digit of a number, so "WorldTop10" gives
    // three words while 100000 stays whole. Two capitals in a row split as well, as in "I Like".
    // In names with underscores these become the spaces, and the letters after each first one turn
    // to lower case. An empty name stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"WorldTop10", "World Top 10"},
        {"ILikeTreasures", "I Like Treasures"},
        {"Breakthrough100000Days", "Breakthrough 100000 Days"},
        {"HOARDSPIRE_HEIGHT", "Hoardspire Height"},
        {"BLACK_DRAGON_FLOOR", "Black Dragon Floor"},
        {"", ""},
    };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(ServiceScreens::Title(name), title) << name;
}

} // namespace
} // namespace hs::test
