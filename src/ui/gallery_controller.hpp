#pragma once
// The gallery's windows: the gallery of unlocked pictures, the status page, the coupon
// input and the tower info window; their lists, rows and button handlers.

#include "engine/component.hpp"
#include "engine/recycling_list.hpp"
#include "faces/gallery_controller_face.hpp"

#include <array>
#include <string>
#include <vector>

namespace hs {

namespace engine {
class Button;
class Label;
class Sprite;
class TextInput;
} // namespace engine

class BalanceController;
class ConnectionFace;
class CutSceneControllerFace;
class GooglePlayControllerFace;
class GalleryScrollView;
class SoundControllerFace;
class StatusScrollView;
class WeaponScript;

// Opens and closes the four windows.
class GalleryController : public engine::Component, public GalleryControllerFace {
public:
    engine::SceneObject* m_GalleryPanel = nullptr;
    engine::SceneObject* m_StatusPanel = nullptr;
    engine::SceneObject* m_CouponPanel = nullptr;
    engine::TextInput* m_CouponInput = nullptr;
    // The tower's info window, from the tower's own layout (none in a scene without it).
    engine::SceneObject* m_HoardspirePanel = nullptr;
    GalleryScrollView* m_GalleryScrollView = nullptr;
    StatusScrollView* m_StatusScrollView = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;

    void ShowGallery() override;
    void CloseGallery() override;
    void ShowStatus() override;
    void CloseStatus() override;
    void ShowCouponInput() override;
    void CloseCouponInput() override;
    void ShowHoardspire() override;
    void CloseHoardspire() override;
    bool CheckWindow() const override;
    void CloseAllWindow() override;

private:
    void registerConsole();
};

// The gallery's list: one row that holds every picture button.
class GalleryScrollView : public engine::Component {
public:
    int count = 1;
    engine::RecyclingList* grid = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void RefreshList();
    bool IsInitialized() const { return grid && grid->count() > 0; }
    // Test hooks: change the list only.
    void EV_Add();
    void EV_Remove();
    void EV_RemoveAll();
};

class ListGallery;

// The gallery's row: the transport, treasure and tower-tier picture buttons, each unlocked
// or showing the question mark.
class GalleryCellData : public engine::ListRow {
public:
    static constexpr int TRANSPORT_PICTURES = 9;
    static constexpr int PROPERTY_PICTURES = 24;
    static constexpr int TOWER_PICTURES = 6;
    // Tower picture i unlocks at this rank or better (1 is the best).
    static constexpr std::array<int, TOWER_PICTURES> m_iTowerUnlockLevels{14, 11, 8, 4, 2, 1};
    static constexpr const char* LOCKED_SPRITE = "GUI_window_item_question";

    // The template the picture buttons are made from.
    std::string m_GalleryIcon;
    std::vector<ListGallery*> m_TransportIconList;
    std::vector<ListGallery*> m_PropertyIconList;
    std::vector<ListGallery*> m_TowerIconList;
    BalanceController* m_BalanceController = nullptr;
    int m_Index = -1;

    void UpdateData(engine::ListItem& item) override;

    // The sprite a picture shows, and whether it is unlocked, for the game as it stands.
    static bool IsTransportUnlocked(const BalanceController& bc, int i);
    static bool IsPropertyUnlocked(const BalanceController& bc, int i);
    static bool IsTowerUnlocked(const BalanceController& bc, int i);
    static std::string TransportSprite(int i);
    static std::string PropertySprite(int i);
    static std::string TowerSprite(int i);

private:
    void makeButtons();
    void apply();
};

// The status page's list: one row of the player's numbers.
class StatusScrollView : public engine::Component {
public:
    int count = 1;
    engine::RecyclingList* grid = nullptr;
    BalanceController* m_BalanceController = nullptr;

    void OnCreate() override;
    void OnStart() override;
    // While the page is shown: the day again whenever money changed.
    void OnUpdate(float dt) override;
    void RefreshList();
    bool IsInitialized() const { return grid && grid->count() > 0; }
    void EV_Add();
    void EV_Remove();
    void EV_RemoveAll();
};

// The status page's row.
class StatusCellData : public engine::ListRow {
public:
    static constexpr int TRANSPORTS = 9;
    engine::Sprite* m_sprWeaponIcon = nullptr;
    engine::Label* m_lblDay = nullptr;
    engine::Label* m_lblWeapon = nullptr;
    engine::Label* m_lblWeaponAttack = nullptr;
    engine::Label* m_lblTouchBonus = nullptr;
    engine::Label* m_lblStorage = nullptr;
    engine::Label* m_lblSellPerSec = nullptr;
    std::array<engine::Label*, TRANSPORTS> m_lblTransportLevel{};
    std::array<engine::Sprite*, TRANSPORTS> m_sprTransportIcon{};
    engine::Label* m_lblTowerRank = nullptr;
    BalanceController* m_BalanceController = nullptr;
    const WeaponScript* m_WeaponScript = nullptr;
    int m_Index = -1;

    void UpdateData(engine::ListItem& item) override;
    void UpdateDay();
};

// A gallery button: a picture (type 1 transport, 2 treasure, 3 tower tier, by index) opened
// as a cut scene, or the gallery's close button (type 0).
class ListGallery : public engine::Component {
public:
    static constexpr int IMAGE_CLOSE = 0;
    static constexpr int IMAGE_TRANSPORT = 1;
    static constexpr int IMAGE_PROPERTY = 2;
    static constexpr int IMAGE_TOWER = 3;

    engine::Button* m_Button = nullptr;
    // The picture on the button (a child sprite), or the button's own sprite.
    engine::Sprite* m_Picture = nullptr;
    int m_ImageType = IMAGE_CLOSE;
    int m_ImageIndex = 0;
    SoundControllerFace* m_SoundController = nullptr;
    GalleryController* m_GalleryController = nullptr;
    CutSceneControllerFace* m_CutSceneController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClick();
    // The picture shown and whether the button can be used.
    void SetPicture(const std::string& sprite, bool bUnlocked);
};

// The status page's close button.
class ListStatus : public engine::Component {
public:
    GalleryController* m_GalleryController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClick();
};

// The coupon window's buttons and its entry's submit: OK hands the entry to the game
// service's gateway; cancel closes the window.
class ListCoupon : public engine::Component {
public:
    enum class Action { Enter, Cancel };
    Action m_eAction = Action::Enter;
    GalleryController* m_GalleryController = nullptr;
    GooglePlayControllerFace* m_GooglePlayController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClickEnter();
    void OnClickCancel();
};

} // namespace hs
