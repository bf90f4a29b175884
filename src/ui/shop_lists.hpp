#pragma once
// The shop tabs: the treasure list (buy and sell), the potion list (the lair entry, the timed
// skills and the pets) and the stone tab's video channels, with their row views and button
// handlers.

#include "engine/component.hpp"
#include "engine/recycling_list.hpp"
#include "faces/item_cell_data.hpp"
#include "faces/tab_main_ui_face.hpp"
#include "faces/tab_stone_scroll_view_face.hpp"

#include <array>
#include <string>

namespace hs {

namespace engine {
class Button;
class ConsoleRegistry;
class Label;
class Sprite;
} // namespace engine

class AdsControllerFace;
class BalanceController;
class BattleFace;
class CutSceneControllerFace;
class PetScript;
class PopupControllerFace;
class PropertyScript;
class SkillScript;
class SoundControllerFace;

// Fills the treasure tab's rows: one per treasure, with its price or its current value.
class TabPropertyScrollView : public engine::Component, public TabListFace {
public:
    int count = 24;
    engine::RecyclingList* grid = nullptr;
    BalanceController* m_BalanceController = nullptr;
    const PropertyScript* m_PropertyScript = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    bool IsInitialized() const override;
    void RefreshList(bool bCheckCostOnly) override;
    // The button of row iRow as a player taps it: sells an owned treasure, buys another.
    // A row past the table does nothing.
    void OnClickRow(int iRow);

    void EV_Add();
    void EV_Remove();
    void EV_RemoveAll();

    void RegisterConsole(engine::ConsoleRegistry& console);

private:
    CutSceneControllerFace* m_CutSceneController = nullptr;
    TabMainUIFace* m_UIMainTabController = nullptr;
};

// One visible treasure row.
class TabPropertyCellData : public engine::ListRow {
public:
    engine::Sprite* m_Icon = nullptr;
    engine::Label* m_Label = nullptr;
    engine::Label* m_Cost = nullptr;
    // A word on the buttons; the shipped rows show pictures instead and leave it out.
    engine::Label* m_ButtonLabel = nullptr;
    engine::Button* m_ButtonBuy = nullptr;
    engine::Button* m_ButtonSell = nullptr;
    int m_Index = -1;
    int m_iLevel = 0;

    void UpdateData(engine::ListItem& item) override;
};

// The buy and the sell button of a treasure row.
class ListProperty : public engine::Component {
public:
    engine::Button* m_btnBuy = nullptr;
    TabPropertyScrollView* m_SrollView = nullptr;
    BalanceController* m_BalanceController = nullptr;
    TabMainUIFace* m_UIMainTabController = nullptr;
    CutSceneControllerFace* m_CutSceneController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    int m_iIndex = 0;
    // The row view the button belongs to (set when the row is made).
    TabPropertyCellData* m_Cell = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClick();
};

// Fills the potion tab's rows: the lair entry, the four timed skills and the three pets.
class TabPotionScrollView : public engine::Component, public TabListFace {
public:
    // Rows 3..5 are the pets; the other rows are the skill rows in order.
    static constexpr int FIRST_PET_ROW = 3;
    static constexpr int PET_ROWS = 3;
    static constexpr int LAIR_ROW = 0;

    int count = 8;
    engine::RecyclingList* grid = nullptr;
    BalanceController* m_BalanceController = nullptr;
    const SkillScript* m_SkillScript = nullptr;
    const PetScript* m_PetScript = nullptr;
    BattleFace* m_BattleController = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    bool IsInitialized() const override;
    void RefreshList(bool bCheckCostOnly) override;
    // The button of row iRow as a player taps it; a row past the table does nothing.
    void OnClickRow(int iRow);

    void EV_Add();
    void EV_Remove();
    void EV_RemoveAll();

    void RegisterConsole(engine::ConsoleRegistry& console);

private:
    // One row's data; returns whether what its view shows changed.
    bool refreshPetRow(ItemCellData& item, int iPet, bool bCheckCostOnly);
    bool refreshSkillRow(ItemCellData& item, int iSkill, bool bCheckCostOnly);
    PopupControllerFace* m_PopupController = nullptr;
    // The lair line's last hours and minutes, so that an unchanged countdown builds no text.
    int m_iShownLairMinutes = -1;
    bool m_bShownLairFree = false;
};

// One visible potion row.
class TabPotionCellData : public engine::ListRow {
public:
    engine::Sprite* m_Icon = nullptr;
    engine::Sprite* m_CostIcon = nullptr;
    engine::Label* m_Label = nullptr;
    engine::Label* m_Description = nullptr;
    engine::Label* m_Upgrade = nullptr;
    engine::Label* m_Status = nullptr;
    engine::Label* m_Cost = nullptr;
    engine::Button* m_Button = nullptr;
    int m_Index = -1;

    void UpdateData(engine::ListItem& item) override;
};

// The buy button of a potion row.
class ListPotion : public engine::Component {
public:
    engine::Button* m_btnBuy = nullptr;
    TabPotionScrollView* m_SrollView = nullptr;
    BalanceController* m_BalanceController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    PopupControllerFace* m_PopupController = nullptr;
    int m_iIndex = 0;
    TabPotionCellData* m_Cell = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClick();
};

// The stone tab: three video channels, each waiting out its cool-down before it can be
// watched again.
class TabStoneScrollView : public engine::Component, public TabListFace, public TabStoneScrollViewFace {
public:
    static constexpr int CHANNELS = 3;
    std::array<engine::Button*, CHANNELS> m_btnAdsChannel{};
    std::array<engine::Label*, CHANNELS> m_lblAdsChannel{};
    BalanceController* m_BalanceController = nullptr;
    AdsControllerFace* m_AdsController = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    bool IsInitialized() const override { return m_BalanceController != nullptr; }
    void RefreshList(bool bCheckCostOnly) override;
    // After a video on channel iIndex: its button goes off at once. Others are ignored.
    void SetAdsShown(int iIndex) override;

    void RegisterConsole(engine::ConsoleRegistry& console);

private:
    // The whole seconds each label shows (-1: the ready text), so that an unchanged
    // countdown builds no text.
    std::array<int, CHANNELS> m_iShownSeconds{-2, -2, -2};
};

// The three video buttons of the stone tab.
class ListShowAds : public engine::Component {
public:
    engine::Button* m_btnBuy = nullptr;
    TabStoneScrollView* m_SrollView = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    AdsControllerFace* m_AdsController = nullptr;
    // The channel of this button.
    enum class Channel { Channel1, Channel2, Channel3 };
    Channel m_eChannel = Channel::Channel1;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClickChannel1();
    void OnClickChannel2();
    void OnClickChannel3();

private:
    void show(int iChannel);
};

} // namespace hs
