#pragma once
// The gold upgrades of the weapon tab (one row per weapon model and the fixed storage row)
// and of the transport tab (one row per cart): the row views, the two list controllers and
// the buy handlers on the rows' buttons.

#include "engine/component.hpp"
#include "engine/recycling_list.hpp"
#include "faces/item_cell_data.hpp"
#include "faces/tab_main_ui_face.hpp"

#include <array>
#include <string>

namespace hs {

namespace engine {
class Button;
class Label;
class Sprite;
} // namespace engine

class BalanceController;
class CutSceneControllerFace;
class SoundControllerFace;
class TransportScript;
class WeaponScript;

// Text ids of the upgrade rows.
enum UPGRADE_TEXT : int {
    TEXT_UPGRADE_MAX = 12,
    TEXT_TRANSPORT_TITLE = 32,
    TEXT_TRANSPORT_VALUE = 40,
    TEXT_TRANSPORT_UPGRADE = 41,
    TEXT_TRANSPORT_LOCK_10 = 42,
    TEXT_TRANSPORT_LOCK_20 = 43,
    TEXT_TRANSPORT_TOUCH_1 = 44,
    TEXT_TRANSPORT_TOUCH_2 = 45,
    TEXT_TRANSPORT_TOUCH_3 = 46,
    TEXT_WEAPON_LEVEL = 47,
    TEXT_WEAPON_UPGRADE = 48,
    TEXT_STORAGE_TITLE = 49,
    TEXT_STORAGE_LEVEL = 50,
};

// Shows one weapon row: icon, name, level within the model, damage, upgrade and price.
class TabWeaponCellData : public engine::ListRow {
public:
    engine::Sprite* m_Icon = nullptr;
    engine::Label* m_Label = nullptr;
    engine::Label* m_Level = nullptr;
    engine::Label* m_Attack = nullptr;
    engine::Label* m_Upgrade = nullptr;
    engine::Label* m_Cost = nullptr;
    engine::Button* m_Button = nullptr;
    engine::Sprite* m_Disable = nullptr;
    int m_Index = -1;
    int m_iLevel = 0;

    int Index() const { return m_Index; }
    void UpdateData(engine::ListItem& item) override;
};

// Shows one transport row, or the storage row: icon, title, level line, amount, upgrade
// and price.
class TabTransportCellData : public engine::ListRow {
public:
    engine::Sprite* m_Icon = nullptr;
    engine::Label* m_Label = nullptr;
    engine::Label* m_Level = nullptr;
    engine::Label* m_Amount = nullptr;
    engine::Label* m_Upgrade = nullptr;
    engine::Label* m_Cost = nullptr;
    engine::Button* m_Button = nullptr;
    engine::Sprite* m_Disable = nullptr;
    int m_Index = -1;
    int m_iLevel = 0;
    // Buttons of bound rows are named after their row so that a script can click one; empty
    // keeps the name the template gave.
    std::string m_ButtonNamePrefix;

    int Index() const { return m_Index; }
    void UpdateData(engine::ListItem& item) override;
};

// The weapon tab: a row per weapon model on the recycling list among its children, and the
// storage row made under m_StorageCellHolder.
class TabWeaponScrollView : public engine::Component, public TabListFace {
public:
    static constexpr int WEAPON_LEVELS_PER_MODEL = 20;

    int count = 85;
    engine::SceneObject* m_StorageCellHolder = nullptr;
    TabTransportCellData* m_StorageCellData = nullptr;
    engine::RecyclingList* grid = nullptr;
    BalanceController* m_BalanceController = nullptr;
    const WeaponScript* m_WeaponScript = nullptr;
    ItemCellData m_StorageCell;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    bool IsInitialized() const override;
    void RefreshList(bool bCheckCostOnly) override;
    void ScrollToActiveCell() override;

    // The purchases behind the buttons: the level the row shows is the one offered, and the
    // list is redrawn whatever the economy answered.
    bool BuyWeapon(int iLevel);
    bool BuyStorage(int iLevel);
    // The row's data, or nullptr past the table.
    ItemCellData* Row(int iIndex) const;

    // Test hooks: change the list only.
    void EV_Add();
    void EV_Remove();
    void EV_RemoveAll();

private:
    void refreshStorage(bool bCheckCostOnly, bool bInitialized);
    void registerConsole();

    // The rows as the last pass over all of them left them. The rows' data are the list's
    // own, written only here, so a cost-only refresh need only visit the rows whose flags
    // can have moved since: the row to buy and a finished model's lit row, then and now. A
    // change to the rows themselves (the EV_ hooks, another count, other first or last
    // rows) sends the refresh over every row again.
    struct FlagRows {
        bool valid = false;
        int count = 0;
        int active = -1;
        int lit = -1;
        const engine::ListItem* first = nullptr;
        const engine::ListItem* last = nullptr;
    };
    FlagRows m_FlagRows;
    void noteFlagRows(int active, int lit);
    bool flagRowsHold() const;
};

// The transport tab: a row per cart type on the recycling list among its children.
class TabTransportScrollView : public engine::Component, public TabListFace {
public:
    int count = 9;
    engine::RecyclingList* grid = nullptr;
    BalanceController* m_BalanceController = nullptr;
    const TransportScript* m_TransportScript = nullptr;
    CutSceneControllerFace* m_CutSceneController = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    bool IsInitialized() const override;
    void RefreshList(bool bCheckCostOnly) override;

    // The purchase behind a row's button; the cut scene of a first cart follows it.
    bool BuyTransport(int iIndex, int iLevel);
    ItemCellData* Row(int iIndex) const;

    void EV_Add();
    void EV_Remove();
    void EV_RemoveAll();

private:
    // Which text a row's level line holds, so that a cost-only refresh writes it only when
    // the row's state moves to another one.
    enum class LevelLine : unsigned char { None, Lock, Touch1, Touch2, Touch3 };
    static constexpr int kMaxRows = 9;
    std::array<LevelLine, kMaxRows> m_LevelLine{};
    void registerConsole();
};

// The buy button of a weapon row.
class ListWeapon : public engine::Component {
public:
    engine::Button* m_btnBuy = nullptr;
    TabWeaponScrollView* m_SrollView = nullptr;
    TabWeaponCellData* m_Cell = nullptr;
    BalanceController* m_BalanceController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    int m_iIndex = 0;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClick();
};

// The buy button of the storage row.
class ListStorage : public engine::Component {
public:
    engine::Button* m_btnBuy = nullptr;
    TabWeaponScrollView* m_SrollView = nullptr;
    TabTransportCellData* m_Cell = nullptr;
    BalanceController* m_BalanceController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClick();
};

// The buy button of a transport row.
class ListTransport : public engine::Component {
public:
    engine::Button* m_btnBuy = nullptr;
    TabTransportScrollView* m_SrollView = nullptr;
    TabTransportCellData* m_Cell = nullptr;
    BalanceController* m_BalanceController = nullptr;
    CutSceneControllerFace* m_CutSceneController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    int m_iIndex = 0;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClick();
};

} // namespace hs
