#pragma once
// The game's own screens of the game services: the achievements with their unlocked state
// or steps, and the leaderboards with the player's best and latest scores. The game-services
// component opens them (ShowAchievements / ShowLeaderboards) with what it holds.

#include "engine/component.hpp"
#include "engine/layout.hpp"
#include "faces/closable_window_face.hpp"
#include "platform/game_services.hpp"

#include <array>
#include <string>
#include <vector>

namespace hs {

namespace engine {
class Label;
class Scene;
class SceneObject;
class Sprite;
} // namespace engine

class AchievementController;

inline constexpr const char* kServiceScreensLayout = "layouts/service_screens.xml";

// Lists the game's achievements and leaderboards over the game, one window at a time.
class ServiceScreens : public engine::Component,
                       public platform::GameServiceScreens,
                       public ClosableWindowFace {
public:
    static constexpr int kAchievementRows = 37;
    static constexpr int kLeaderboardRows = 5;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }

    // Every achievement of the game in its order, the component's state joined by id (one
    // it has never heard of is locked at step 0).
    void ShowAchievementList(std::vector<platform::AchievementState> achievements) override;
    // Every leaderboard of the game; one without a score shows a dash.
    void ShowLeaderboardList(std::vector<platform::LeaderboardState> leaderboards) override;
    // Asks the component to open its screens (the console's and the menu's way in).
    void OpenAchievements();
    void OpenLeaderboards();
    void Close();
    bool IsOpen() const;
    bool IsWindowOpen() const override { return IsOpen(); }
    void CloseWindow() override { Close(); }

    // A readable title of an enumeration name: "WorldTop10" -> "World Top 10",
    // "HOARDSPIRE_HEIGHT" -> "Hoardspire Height".
    static std::string Title(std::string_view enumName);

    // Wired by the layout.
    engine::SceneObject* m_AchievementPanel = nullptr;
    engine::SceneObject* m_LeaderboardPanel = nullptr;
    engine::SceneObject* m_AchievementRows = nullptr;
    engine::SceneObject* m_LeaderboardRows = nullptr;
    engine::Label* m_AchievementPlayer = nullptr;
    engine::Label* m_AchievementSummary = nullptr;
    engine::Label* m_LeaderboardPlayer = nullptr;
    engine::Sprite* m_AchievementPicture = nullptr;
    engine::Sprite* m_LeaderboardPicture = nullptr;

    // What each row shows, for tests and the console.
    struct AchievementRow {
        engine::Sprite* icon = nullptr;
        engine::Label* name = nullptr;
        engine::Label* state = nullptr;
    };
    struct LeaderboardRow {
        engine::Label* name = nullptr;
        engine::Label* best = nullptr;
        engine::Label* recent = nullptr;
    };
    std::array<AchievementRow, kAchievementRows> m_achievementRows{};
    std::array<LeaderboardRow, kLeaderboardRows> m_leaderboardRows{};

private:
    void showPlayer(engine::Label* name, engine::Sprite* picture);

    platform::GameServices* m_services = nullptr;
    AchievementController* m_AchievementController = nullptr;
    std::string m_slotStatus;
    std::string m_slotText;
};

// Builds the screens from their layout, on a layer of their own over everything else.
engine::LayoutInstance AddServiceScreens(engine::Scene& scene, const engine::LayoutRegistry& types);
void RegisterServiceScreenLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
