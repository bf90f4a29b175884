/*
 * Shows and hides the gallery, status, coupon and Hoardspire windows and fills the first two from
 * the state in BalanceController. GalleryController finds the two list views in OnCreate; opening
 * a window refreshes its list, whose rows then read the balance again and set their sprites and
 * texts. The gallery row makes its picture buttons once from a template, and each button carries
 * the kind and index that choose the cut scene a click starts. The coupon buttons share the
 * controller's one input field and pass its text to the Google Play controller. Wired members must
 * be set before OnCreate, while other components are looked up by name in OnStart or at a row's
 * first update.
 */
#include "ui/gallery_controller.hpp"

#include "data/screen_text.hpp"
#include "data/script_tables.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "faces/item_cell_data.hpp"
#include "platform/format.hpp"
#include "platform/log.hpp"
#include "ui/story_texts.hpp"

#include <algorithm>
#include <memory>

namespace hs {

namespace {

// Passed with each text lookup and format in this code as the name of the screen asking.
constexpr std::string_view kScreen = "GalleryController";

// Accepts null because the Hoardspire panel is looked up by name and may be absent; the wired
// panels are checked in OnCreate and call setActive directly.
void show(engine::SceneObject* o, bool bShow) {
    if (o)
        o->setActive(bShow);
}

// A null object counts as hidden, so CheckWindow works in a scene without the Hoardspire panel.
bool shown(const engine::SceneObject* o) {
    return o && o->activeSelf();
}

// Finds the list a scroll view drives. A missing one throws with the scene and object name, so
// both views can dereference grid afterwards without a check.
engine::RecyclingList& listUnder(engine::Component& view) {
    auto* grid = view.object().getComponentInChildren<engine::RecyclingList>(true);
    if (!grid)
        throw engine::SceneError("scene '" + view.scene().name() + "': the list \"" + view.object().name() +
                                 "\" has no recycling list among its children");
    return *grid;
}

// Both lists: the rows 0..count-1, made once and kept, then every visible row drawn again.
void refreshRows(engine::RecyclingList& grid, int count, bool initialized) {
    // A count of zero or less leaves the list as it is: rows already there are neither removed nor
    // redrawn.
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<ItemCellData> item;
        // Before the first fill nothing is looked up and every row is made new. Later a kept row
        // is reused; a null or another item type at this place gives a null cast, and a new row is
        // made instead.
        if (initialized)
            item = std::dynamic_pointer_cast<ItemCellData>(grid.share(i));
        const bool fresh = !item;
        if (fresh)
            item = std::make_shared<ItemCellData>();
        // Kept rows are renumbered too, so after the first row was removed the remaining ones
        // count from 0 again. With count 3 and two rows left, those become 0 and 1 and a new row 2
        // is appended.
        item->m_Index = i;
        if (fresh)
            grid.append(item);
    }
    // Needed even when no row was added: the items hold just an index, so a change in the balance
    // shows up only when the visible rows are drawn again.
    grid.updateAllCellData();
}

// Looks up the pattern for a text id and puts the arguments into its placeholders; the status row
// builds its sentences through this.
std::string text(int id, std::initializer_list<platform::FormatArg> args) {
    return ScreenFormat(ScreenText(id, kScreen), args, kScreen);
}

} // namespace

// ---- GalleryController ----

void GalleryController::OnCreate() {
    // The open and close methods use these four without checking, so a layout that left one out
    // has to fail here, at creation.
    if (!m_GalleryPanel || !m_StatusPanel || !m_CouponPanel || !m_CouponInput)
        throw engine::SceneError("scene '" + scene().name() + "': " + names::kGallery +
                                 " needs its gallery, status and coupon windows and the coupon input wired");
    // The two list views are found by type below their windows, not wired, so a layout may nest
    // them at whatever depth it likes.
    m_GalleryScrollView = m_GalleryPanel->getComponentInChildren<GalleryScrollView>(true);
    m_StatusScrollView = m_StatusPanel->getComponentInChildren<StatusScrollView>(true);
    if (!m_GalleryScrollView || !m_StatusScrollView)
        throw engine::SceneError(
            "scene '" + scene().name() + "': " + names::kGallery +
            " needs a gallery list in its gallery window and a status list in its status window");
    registerConsole();
}

void GalleryController::OnStart() {
    // No check follows: a scene may lack this panel, and then ShowHoardspire and CloseHoardspire
    // do nothing.
    m_HoardspirePanel = scene().findObject(names::kHoardspirePanel);
}

void GalleryController::ShowGallery() {
    // A list that is not initialized yet is left to its own OnStart, which does the first fill.
    // Later openings refresh here, before the window is made active, so it appears with the
    // current unlocks.
    if (m_GalleryScrollView->IsInitialized())
        m_GalleryScrollView->RefreshList();
    FillLayoutTexts(*m_GalleryPanel, kScreen);
    m_GalleryPanel->setActive(true);
}

void GalleryController::CloseGallery() {
    m_GalleryPanel->setActive(false);
}

void GalleryController::ShowStatus() {
    // This refresh brings weapon, storage, transports and tower up to date; while the page stays
    // open, OnUpdate renews the day alone.
    if (m_StatusScrollView->IsInitialized())
        m_StatusScrollView->RefreshList();
    FillLayoutTexts(*m_StatusPanel, kScreen);
    m_StatusPanel->setActive(true);
}

void GalleryController::CloseStatus() {
    m_StatusPanel->setActive(false);
}

void GalleryController::ShowCouponInput() {
    FillLayoutTexts(*m_CouponPanel, kScreen);
    m_CouponPanel->setActive(true);
    // The focus brings up the keyboard.
    m_CouponInput->focus();
}

// Takes the focus from the field before hiding it. The typed text stays in the field; the coupon
// buttons clear it themselves before they call this.
void GalleryController::CloseCouponInput() {
    m_CouponInput->blur();
    m_CouponPanel->setActive(false);
}

void GalleryController::ShowHoardspire() {
    show(m_HoardspirePanel, true);
}

void GalleryController::CloseHoardspire() {
    show(m_HoardspirePanel, false);
}

// True when at least one of the four windows has its own active flag set; activeSelf is asked of
// the panel itself.
bool GalleryController::CheckWindow() const {
    return shown(m_GalleryPanel) || shown(m_StatusPanel) || shown(m_CouponPanel) || shown(m_HoardspirePanel);
}

// Closes all four whether open or not, so a caller needs no CheckWindow first. It also blurs the
// coupon input each time.
void GalleryController::CloseAllWindow() {
    CloseGallery();
    CloseStatus();
    CloseCouponInput();
    CloseHoardspire();
}

// Offers the windows to the console under the gallery's name. The lambdas capture this and look up
// the rows at each call, because the list can bind its views anew between calls.
void GalleryController::registerConsole() {
    auto c = scene().console().scope(names::kGallery);
    c.operation("ShowGallery", [this] { ShowGallery(); });
    c.operation("CloseGallery", [this] { CloseGallery(); });
    c.operation("ShowStatus", [this] { ShowStatus(); });
    c.operation("CloseStatus", [this] { CloseStatus(); });
    c.operation("ShowCouponInput", [this] { ShowCouponInput(); });
    c.operation("CloseCouponInput", [this] { CloseCouponInput(); });
    c.operation("ShowHoardspire", [this] { ShowHoardspire(); });
    c.operation("CloseHoardspire", [this] { CloseHoardspire(); });
    c.operation("CheckWindow", [this] { return CheckWindow(); });
    c.operation("CloseAllWindow", [this] { CloseAllWindow(); });
    // What a player would type into the coupon window.
    c.operation("TypeCoupon", [this](std::string entry) { m_CouponInput->setText(std::move(entry)); });
    c.getter("CouponText", [this] { return m_CouponInput->text; });
    // The gallery's pictures as shown: the sprite, and whether the button can be tapped,
    // by kind (1 transport, 2 treasure, 3 tower tier) and index.
    const auto picture = [this](int iType, int i) -> const ListGallery& {
        // Takes the first bound view that is a gallery row. If none is bound, row stays null, no
        // list is chosen below, and the call ends in the same error as an unknown kind.
        const GalleryCellData* row = nullptr;
        for (engine::ListRow* v : m_GalleryScrollView->grid->boundViews())
            if ((row = dynamic_cast<const GalleryCellData*>(v)) != nullptr)
                break;
        const std::vector<ListGallery*>* list = nullptr;
        if (row && iType == ListGallery::IMAGE_TRANSPORT)
            list = &row->m_TransportIconList;
        else if (row && iType == ListGallery::IMAGE_PROPERTY)
            list = &row->m_PropertyIconList;
        else if (row && iType == ListGallery::IMAGE_TOWER)
            list = &row->m_TowerIconList;
        if (!list)
            throw engine::ConsoleError("the gallery has no pictures of kind " + std::to_string(iType) +
                                       " (1 transport, 2 treasure, 3 tower)");
        // The sign is tested first; a negative index cast to size_t would turn into a huge number.
        if (i < 0 || static_cast<std::size_t>(i) >= list->size())
            throw engine::ConsoleError("the gallery has no picture " + std::to_string(i) + " of kind " +
                                       std::to_string(iType));
        return *(*list)[static_cast<std::size_t>(i)];
    };
    // The picture lambda is copied into each operation, since the local one is gone once
    // registerConsole returns.
    c.operation("PictureSprite",
                [picture](int iType, int i) { return picture(iType, i).m_Picture->spriteName; });
    c.operation("PictureUnlocked",
                [picture](int iType, int i) { return picture(iType, i).m_Button->interactable; });
    c.operation("OnClickPicture", [picture](int iType, int i) {
        const ListGallery& button = picture(iType, i);
        // A button that cannot be used is passed over silently, with no console error;
        // PictureUnlocked tells the two cases apart.
        if (button.m_Button->usable())
            button.m_Button->click();
    });
    // The status page's texts as shown.
    const auto status = [this]() -> const StatusCellData& {
        // Uses the first bound status row. The getters read its labels directly, so they report
        // what the page shows, which may be older than the balance.
        for (engine::ListRow* v : m_StatusScrollView->grid->boundViews())
            if (auto* row = dynamic_cast<const StatusCellData*>(v))
                return *row;
        throw engine::ConsoleError("the status page has no row");
    };
    c.getter("StatusDay", [status] { return status().m_lblDay->text; });
    c.getter("StatusWeapon", [status] { return status().m_lblWeapon->text; });
    c.getter("StatusWeaponIcon", [status] { return status().m_sprWeaponIcon->spriteName; });
    c.getter("StatusAttack", [status] { return status().m_lblWeaponAttack->text; });
    c.getter("StatusTouchBonus", [status] { return status().m_lblTouchBonus->text; });
    c.getter("StatusStorage", [status] { return status().m_lblStorage->text; });
    c.getter("StatusSellPerSec", [status] { return status().m_lblSellPerSec->text; });
    c.getter("StatusTowerRank", [status] { return status().m_lblTowerRank->text; });
    c.operation("StatusTransport", [status](int i) {
        if (i < 0 || i >= StatusCellData::TRANSPORTS)
            throw engine::ConsoleError("there is no transport " + std::to_string(i) + " (0..8)");
        const StatusCellData& row = status();
        // Joins sprite name and level text with a space. Transport 2 at level 3 reads
        // "GUI_icon_sell_02 Lv3"; a transport not owned gives the locked sprite's name and a
        // trailing space, its level text being empty.
        return row.m_sprTransportIcon[static_cast<std::size_t>(i)]->spriteName + " " +
               row.m_lblTransportLevel[static_cast<std::size_t>(i)]->text;
    });
}

// ---- GalleryScrollView ----

void GalleryScrollView::OnCreate() {
    grid = &listUnder(*this);
}

void GalleryScrollView::OnStart() {
    // A negative count from the layout becomes 0, and refreshRows then adds no row.
    count = std::max(count, 0);
    RefreshList();
}

void GalleryScrollView::RefreshList() {
    refreshRows(*grid, count, IsInitialized());
}

void GalleryScrollView::EV_Add() {
    AppendEmptyRow(*grid);
}

void GalleryScrollView::EV_Remove() {
    RemoveFirstRow(*grid);
}

void GalleryScrollView::EV_RemoveAll() {
    grid->clear();
}

// ---- GalleryCellData ----

bool GalleryCellData::IsTransportUnlocked(const BalanceController& bc, int i) {
    // The range test comes before the array access, so an index outside the pictures reads as
    // locked.
    if (i < 0 || i >= TRANSPORT_PICTURES)
        return false;
    // The first cart is owned from the start: its picture comes with its first upgrade.
    return bc.data.m_iTransportLevel[static_cast<std::size_t>(i)] > (i == 0 ? 1 : 0);
}

// The order of the tests matters: GetTreasureValue is asked only for an index in range, and any
// value other than 0 unlocks the picture.
bool GalleryCellData::IsPropertyUnlocked(const BalanceController& bc, int i) {
    return i >= 0 && i < PROPERTY_PICTURES && bc.GetTreasureValue(i) != 0;
}

// Ranks compare downwards: a picture opens once the tower's rank number has fallen to its unlock
// level. With an unlock level of 50, rank 51 is locked while ranks 50 and 49 are open.
bool GalleryCellData::IsTowerUnlocked(const BalanceController& bc, int i) {
    return i >= 0 && i < TOWER_PICTURES &&
           m_iTowerUnlockLevels[static_cast<std::size_t>(i)] >= bc.m_iTowerRank;
}

std::string GalleryCellData::TransportSprite(int i) {
    return platform::Format("GUI_icon_sell_{0:00}", i);
}

// One index range covers two sprite series. Indexes below 12 keep their number, so 11 gives
// "GUI_icon_treasure_11"; from 12 on the castle series starts over, so 12 gives
// "GUI_icon_castle_00".
std::string GalleryCellData::PropertySprite(int i) {
    return i < 12 ? platform::Format("GUI_icon_treasure_{0:00}", i)
                  : platform::Format("GUI_icon_castle_{0:00}", i - 12);
}

// The index is written without padding, unlike the other two series: 3 gives "GUI_kelmor3".
std::string GalleryCellData::TowerSprite(int i) {
    return platform::Format("GUI_kelmor{0:0}", i);
}

// Runs each time the list draws this row. An item of another type is ignored and leaves the row
// unchanged.
void GalleryCellData::UpdateData(engine::ListItem& data) {
    auto* item = dynamic_cast<ItemCellData*>(&data);
    if (!item)
        return;
    m_Index = item->m_Index;
    // The null controller doubles as the mark of a first update. The buttons are made in that pass
    // alone; without the guard each redraw would add another full set.
    if (!m_BalanceController) {
        m_BalanceController = &scene().require<BalanceController>(names::kBalance);
        makeButtons();
    }
    apply();
}

void GalleryCellData::makeButtons() {
    struct Group {
        const char* name;
        int type, count;
        float top;
        std::vector<ListGallery*>* list;
    };
    // One entry per kind: the parent's name in the row, the type given to the buttons, how many
    // there are, the height of the first line, and the member list that apply walks later.
    const Group groups[] = {
        {names::kTransportGallery, ListGallery::IMAGE_TRANSPORT, TRANSPORT_PICTURES, -168.0f,
         &m_TransportIconList},
        {names::kPropertyGallery, ListGallery::IMAGE_PROPERTY, PROPERTY_PICTURES, -512.0f,
         &m_PropertyIconList},
        {names::kTowerGallery, ListGallery::IMAGE_TOWER, TOWER_PICTURES, -968.0f, &m_TowerIconList},
    };
    for (const Group& g : groups) {
        engine::SceneObject* parent = object().findInTree(g.name);
        if (!parent)
            throw engine::SceneError("scene '" + scene().name() + "': the gallery row has no \"" + g.name +
                                     "\"");
        for (int i = 0; i < g.count; ++i) {
            engine::SceneObject& o = scene().Instantiate(m_GalleryIcon, {}, {}, parent);
            o.setLocalPosition({static_cast<float>(i % 8) * 116.0f - 408.0f,
                                static_cast<float>(i / 8) * -110.0f + g.top, 0.0f});
            o.setLocalScale({1, 1, 1});
            // Checked for each copy, because the lists hold ListGallery pointers that apply uses
            // without a null check.
            auto* button = o.getComponent<ListGallery>();
            if (!button)
                throw engine::SceneError("scene '" + scene().name() + "': the gallery button template \"" +
                                         m_GalleryIcon + "\" has no ListGallery");
            // Type and index are what OnClick uses to choose the cut scene; they are set before
            // the button is made active.
            button->m_ImageType = g.type;
            button->m_ImageIndex = i;
            o.setActive(true);
            // Buttons are added in index order, so a button's place in the list equals its
            // m_ImageIndex. apply relies on this when it takes the list position as the picture
            // number.
            g.list->push_back(button);
        }
    }
}

// Sets each button from the balance as it is now. A locked picture gets the shared locked sprite
// and a button that cannot be used, so sprite and button state change together.
void GalleryCellData::apply() {
    const BalanceController& bc = *m_BalanceController;
    for (std::size_t i = 0; i < m_TransportIconList.size(); ++i) {
        const int k = static_cast<int>(i);
        const bool unlocked = IsTransportUnlocked(bc, k);
        m_TransportIconList[i]->SetPicture(unlocked ? TransportSprite(k) : LOCKED_SPRITE, unlocked);
    }
    for (std::size_t i = 0; i < m_PropertyIconList.size(); ++i) {
        const int k = static_cast<int>(i);
        const bool unlocked = IsPropertyUnlocked(bc, k);
        m_PropertyIconList[i]->SetPicture(unlocked ? PropertySprite(k) : LOCKED_SPRITE, unlocked);
    }
    for (std::size_t i = 0; i < m_TowerIconList.size(); ++i) {
        const int k = static_cast<int>(i);
        const bool unlocked = IsTowerUnlocked(bc, k);
        m_TowerIconList[i]->SetPicture(unlocked ? TowerSprite(k) : LOCKED_SPRITE, unlocked);
    }
}

// ---- StatusScrollView ----

void StatusScrollView::OnCreate() {
    grid = &listUnder(*this);
}

void StatusScrollView::OnStart() {
    // Fetched before the first fill and kept for OnUpdate, which uses it without a check.
    m_BalanceController = &scene().require<BalanceController>(names::kBalance);
    count = std::max(count, 0);
    RefreshList();
}

// Does nothing in frames where the balance does not report changed money. Otherwise only the day
// label of the bound rows is rewritten, much less work than a full refresh.
void StatusScrollView::OnUpdate(float) {
    if (!m_BalanceController->m_bMoneyChanged)
        return;
    for (engine::ListRow* v : grid->boundViews())
        if (auto* row = dynamic_cast<StatusCellData*>(v))
            row->UpdateDay();
}

void StatusScrollView::RefreshList() {
    refreshRows(*grid, count, IsInitialized());
}

void StatusScrollView::EV_Add() {
    AppendEmptyRow(*grid);
}

void StatusScrollView::EV_Remove() {
    RemoveFirstRow(*grid);
}

void StatusScrollView::EV_RemoveAll() {
    grid->clear();
}

// ---- StatusCellData ----

void StatusCellData::UpdateDay() {
    // A row that has had no UpdateData yet has no controller and is skipped; OnUpdate may reach it
    // in that state.
    if (m_BalanceController && m_lblDay)
        m_lblDay->text = text(TEXT_STATUS_DAY, {m_BalanceController->data.m_iDay});
}

// Fills the whole status page. Each label and sprite is tested for null, so a layout may leave
// some of them out and the rest still fill.
void StatusCellData::UpdateData(engine::ListItem& data) {
    auto* item = dynamic_cast<ItemCellData*>(&data);
    if (!item)
        return;
    m_Index = item->m_Index;
    if (!m_BalanceController) {
        m_BalanceController = &scene().require<BalanceController>(names::kBalance);
        // The weapon table is optional, unlike the balance. Without it the weapon line keeps its
        // level and has an empty name.
        m_WeaponScript = scene().Find<WeaponScript>(names::kTextScripts);
    }
    const BalanceController& bc = *m_BalanceController;
    UpdateDay();
    // Level 0 is a game that was never started; it reads as the first level.
    const int level = std::max(bc.data.m_iWeaponLevel, 1);
    // Twenty levels share one weapon model. Level 45 gives model 44 / 20 = 2, so the icon is
    // "GUI_icon_weapon003"; level 20 still belongs to model 0 and level 21 starts model 1.
    const int model = (level - 1) / 20;
    if (m_sprWeaponIcon)
        m_sprWeaponIcon->spriteName = platform::Format("GUI_icon_weapon{0:000}", model + 1);
    if (m_lblWeapon) {
        std::string name;
        if (m_WeaponScript) {
            const auto weapons = m_WeaponScript->m_WeaponInfo();
            // A level beyond the last weapon in the table leaves the name empty where an index
            // past the end would otherwise be read.
            if (static_cast<std::size_t>(model) < weapons.size())
                name = weapons[static_cast<std::size_t>(model)].m_strName;
        }
        // The level shown starts again at 1 with each model: 45 reads as 44 % 20 + 1 = 5, and 20
        // stays 20.
        m_lblWeapon->text = text(TEXT_NAME_LEVEL, {name, (level - 1) % 20 + 1});
    }
    // Damage is asked for the overall level, not for the level within the model that the weapon
    // line shows.
    if (m_lblWeaponAttack)
        m_lblWeaponAttack->text = text(TEXT_STATUS_ATTACK, {bc.GetWeaponDamage(level)});
    if (m_lblTouchBonus) {
        // A base share of 0.2 is added to the transports' bonus before it becomes a percentage, so
        // no bonus reads as 20. The cast drops any fraction.
        const float percent = (bc.GetCurrentTransportTouchBonus() + 0.2f) * 100.0f;
        m_lblTouchBonus->text = text(TEXT_STATUS_TOUCH_BONUS, {static_cast<int>(percent)});
    }
    if (m_lblStorage)
        m_lblStorage->text = text(TEXT_STATUS_STORAGE, {bc.GetCurrentStorageSize()});
    if (m_lblSellPerSec)
        m_lblSellPerSec->text = text(TEXT_STATUS_SELL, {bc.data.m_lSellPerSecond});
    // Here level 1 is enough for each transport. The first cart thus shows its picture on this
    // page at level 1, while the gallery keeps it locked until level 2.
    for (std::size_t i = 0; i < static_cast<std::size_t>(TRANSPORTS); ++i) {
        const int lv = bc.data.m_iTransportLevel[i];
        if (m_sprTransportIcon[i])
            m_sprTransportIcon[i]->spriteName = lv < 1
                                                    ? std::string(GalleryCellData::LOCKED_SPRITE)
                                                    : GalleryCellData::TransportSprite(static_cast<int>(i));
        if (m_lblTransportLevel[i])
            m_lblTransportLevel[i]->text = lv < 1 ? std::string() : platform::Format("Lv{0}", lv);
    }
    // The tower's height is fetched in centimetres and turned into text with a unit by
    // MakeMeterUnit.
    if (m_lblTowerRank)
        m_lblTowerRank->text =
            text(TEXT_STATUS_TOWER,
                 {bc.m_iTowerRank, BalanceController::MakeMeterUnit(bc.GetCurrentTowerHeightCm())});
}

// ---- handlers ----

void ListGallery::OnCreate() {
    m_Button = &engine::buttonOn(*this, "gallery button");
    // The picture is looked for in three steps: the wired sprite, then the one on the child
    // "sprPicture", then one on the button's own object. If all fail it stays null, and SetPicture
    // changes just the button.
    if (!m_Picture)
        if (auto* child = object().findChild("sprPicture"))
            m_Picture = child->getComponent<engine::Sprite>();
    if (!m_Picture)
        m_Picture = object().getComponent<engine::Sprite>();
    m_Button->onClick.push_back([this] { OnClick(); });
}

// Looked up in OnStart, so a click needs this to have run; OnClick uses all three pointers
// unchecked.
void ListGallery::OnStart() {
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
    m_GalleryController = &scene().require<GalleryController>(names::kGallery);
    m_CutSceneController = &scene().require<CutSceneControllerFace>(names::kCutScene);
}

void ListGallery::SetPicture(const std::string& sprite, bool bUnlocked) {
    if (m_Picture)
        m_Picture->spriteName = sprite;
    m_Button->interactable = bUnlocked;
}

// The click sound plays for each type, even one the switch does not know. The pictures also replay
// the button's scale tween before their cut scene; the close button goes straight to closing the
// window.
void ListGallery::OnClick() {
    m_SoundController->PlaySound(CLICK);
    switch (m_ImageType) {
    case IMAGE_CLOSE:
        m_GalleryController->CloseGallery();
        return;
    case IMAGE_TRANSPORT:
        m_Button->replayScaleTween();
        m_CutSceneController->ShowCutSceneTransport(m_ImageIndex, false);
        return;
    case IMAGE_PROPERTY:
        m_Button->replayScaleTween();
        m_CutSceneController->ShowCutSceneProperty(m_ImageIndex, false);
        return;
    case IMAGE_TOWER:
        m_Button->replayScaleTween();
        m_CutSceneController->ShowCutSceneTower(m_ImageIndex, false);
        return;
    default:
        return;
    }
}

void ListStatus::OnCreate() {
    engine::buttonOn(*this, "status button").onClick.push_back([this] { OnClick(); });
}

void ListStatus::OnStart() {
    m_GalleryController = &scene().require<GalleryController>(names::kGallery);
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
}

void ListStatus::OnClick() {
    m_SoundController->PlaySound(CLICK);
    m_GalleryController->CloseStatus();
}

void ListCoupon::OnCreate() {
    // The action is read at the click, so one handler serves both the OK and the Cancel button.
    engine::buttonOn(*this, "coupon button").onClick.push_back([this] {
        if (m_eAction == Action::Enter)
            OnClickEnter();
        else
            OnClickCancel();
    });
}

void ListCoupon::OnStart() {
    m_GalleryController = &scene().require<GalleryController>(names::kGallery);
    m_GooglePlayController = &scene().require<GooglePlayControllerFace>(names::kGooglePlay);
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
    // The entry's own submit (the keyboard's enter) is the OK button. Only the OK button's
    // handler hooks it, so a submit is handled once.
    if (m_eAction == Action::Enter)
        m_GalleryController->m_CouponInput->onSubmit.push_back(
            [this](const std::string&) { OnClickEnter(); });
}

void ListCoupon::OnClickEnter() {
    engine::TextInput& input = *m_GalleryController->m_CouponInput;
    // A copy, because the field is cleared below while the entry is still needed for the log and
    // the redemption.
    const std::string entry = input.text;
    // An empty entry is neither logged nor sent, but the window still closes. The log's stars stop
    // at 32 while the size is given in full: 40 bytes give 32 stars and "(40 bytes)".
    if (!entry.empty()) {
        // A coupon code redeems stones once: it is a secret, so the log shows only its length.
        platform::log::info("쿠폰: " + std::string(std::min<std::size_t>(entry.size(), 32), '*') + " (" +
                            std::to_string(entry.size()) + " bytes)");
        m_GooglePlayController->EnterCoupon(entry);
    }
    // Cleared whether or not something was sent, so the next opening starts with an empty field
    // and the code does not stay on screen.
    input.setText({});
    m_GalleryController->CloseCouponInput();
}

// Drops the entry without sending it. The field is emptied here because CloseCouponInput leaves
// its text alone.
void ListCoupon::OnClickCancel() {
    m_SoundController->PlaySound(CLICK);
    m_GalleryController->m_CouponInput->setText({});
    m_GalleryController->CloseCouponInput();
}

} // namespace hs
