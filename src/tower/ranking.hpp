#pragma once
// The rank table over the tower view: the window, its list of rivals with the player's row
// at the player's rank, the rows, and the window's two buttons.

#include "engine/component.hpp"
#include "engine/recycling_list.hpp"
#include "faces/item_cell_data.hpp"
#include "faces/ranking_controller_face.hpp"

#include <string>

namespace hs {

namespace engine {
class Label;
class Sprite;
} // namespace engine

class AchievementController;
class BalanceController;
class GooglePlayControllerFace;
class PopupControllerFace;
class RankScript;
class RankingScrollView;
class SoundControllerFace;

// Fills the rank table's rows: the rivals from the best down with the player inserted.
class RankingScrollView : public engine::Component {
public:
    // Rows: the fourteen rivals and the player.
    int count = 15;
    engine::RecyclingList* grid = nullptr;
    BalanceController* m_BalanceController = nullptr;
    const RankScript* m_RankScript = nullptr;
    GooglePlayControllerFace* m_GooglePlayController = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    void RefreshList(bool bCheckCostOnly);
    void ScrollToPlayerCell();
    bool IsInitialized() const { return grid && grid->count() > 0; }

    // Test hooks: change the list only.
    void EV_Add();
    void EV_Remove();
    void EV_RemoveAll();
};

// One visible row of the rank table.
class RankingCellData : public engine::ListRow {
public:
    engine::Sprite* m_Back = nullptr;
    engine::Sprite* m_Icon = nullptr;
    engine::Label* m_Rank = nullptr;
    engine::Label* m_Label = nullptr;
    engine::Label* m_Description = nullptr;
    int m_Index = -1;

    void UpdateData(engine::ListItem& item) override;
};

// Opens and closes the rank table window.
class RankingController : public engine::Component, public RankingControllerFace {
public:
    engine::SceneObject* m_RankingPanel = nullptr;
    RankingScrollView* m_RankingScrollView = nullptr;
    BalanceController* m_BalanceController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;

    void ShowRanking() override;
    void CloseRanking() override;
    bool IsEnabled() const override;
};

// The rank table window's buttons: close, and the game service's leaderboard.
class ListRanking : public engine::Component {
public:
    enum class Action { Close, SocialRank };
    Action m_eAction = Action::Close;

    RankingController* m_RankingController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    GooglePlayControllerFace* m_GooglePlayController = nullptr;
    AchievementController* m_AchievementController = nullptr;
    PopupControllerFace* m_PopupController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;

    void OnClick();
    void OnClickSocialRank();
};

} // namespace hs
