// How the desktop start-up sets up the game services from the options and the settings.

#include "desktop_start_up/desktop_start_up.hpp"

#include <gtest/gtest.h>
#include <string>

namespace hs::desktop {
namespace {

// An empty option counts as not given, and an empty setting the same as a missing one. The last
// resort is a "cloud" folder inside the data folder, so "/data" gives "/data/cloud".
TEST(GameServicesStartUp, TheCloudFolderComesFromTheOptionThenTheSettingThenTheDataFolder) {
    const struct {
        const char* option;
        const char* setting;
        const char* expected;
    } cases[] = {
        {"/sync/option", "cloud.dir = /sync/setting\n", "/sync/option"},
        {"", "cloud.dir = /sync/setting\n", "/sync/setting"},
        {"", "cloud.dir =\n", "/data/cloud"},
        {"", "", "/data/cloud"},
    };
    for (const auto& c : cases) {
        CommonOptions options;
        options.cloudDir = c.option;
        EXPECT_EQ(cloudDirOf(options, platform::Settings::parse(c.setting), "/data"), c.expected)
            << c.setting;
    }
}

// The part of the key after "gameservice.steps." becomes the achievement's id. The third line
// lacks that prefix, so three settings give two totals.
TEST(GameServicesStartUp, StepTotalsAreWholeNumbersFromOneUp) {
    const auto totals = achievementStepTotals(platform::Settings::parse(
        "gameservice.steps.achievement_master_diver = 200\ngameservice.steps.achievement_magician = 1\n"
        "other.key = x\n"));
    EXPECT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals.at("achievement_master_diver"), 200);
    // The value must be a number as a whole: "5x" fails although it starts with one, and an empty
    // value is an error, not a missing total.
    for (const char* bad : {"0", "-3", "ten", "5x", ""}) {
        try {
            achievementStepTotals(platform::Settings::parse(
                std::string("gameservice.steps.achievement_magician = ") + bad, "s.ini"));
            ADD_FAILURE() << bad;
        } catch (const StartUpError& e) {
            // The error has to name the full key, so that the player can find the bad line.
            EXPECT_NE(std::string(e.what()).find("gameservice.steps.achievement_magician"), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
} // namespace hs::desktop
