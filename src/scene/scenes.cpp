#include "scene/scenes.hpp"

#include "battle/battle_setup.hpp"
#include "battle/hud_setup.hpp"
#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "engine/camera.hpp"
#include "engine/layout.hpp"
#include "engine/widgets.hpp"
#include "persistence/google_play_controller.hpp"
#include "platform/log.hpp"
#include "platform/native_connection.hpp"
#include "scene/game_frame.hpp"
#include "scene/layout_types.hpp"
#include "scene/model_graphs.hpp"
#include "scene/stand_ins.hpp"
#include "scene/start_up.hpp"
#include "scene/text_scripts.hpp"
#include "scene/title_controller.hpp"
#include "services/ads_controller.hpp"
#include "services/device_services.hpp"
#include "services/sound_controller.hpp"
#include "services/user_input.hpp"
#include "tower/tower_setup.hpp"
#include "ui/file_chooser.hpp"
#include "ui/keyboard_play.hpp"
#include "ui/menu_setup.hpp"
#include "ui/options_controller.hpp"
#include "ui/popup_setup.hpp"
#include "ui/service_screens.hpp"
#include "ui/shop_setup.hpp"
#include "ui/story_setup.hpp"
#include "ui/upgrade_setup.hpp"

namespace hs {

using engine::Vec3;

namespace {
// Keeps the UI toolkit's localization on every language the game picks (so texts are drawn
// with that language's face) for as long as the game scene lives.
class UiLanguageLink : public engine::Component {
public:
    explicit UiLanguageLink(engine::Localization* localization) : m_localization(localization) {}
    ~UiLanguageLink() override { ScriptTool::SetUiLanguageListener(nullptr); }
    void OnCreate() override {
        if (!m_localization)
            return;
        ScriptTool::SetUiLanguageListener(
            [l = m_localization](const std::string& name) { l->language = name; });
    }

private:
    engine::Localization* m_localization;
};
// Checks at set-up that every button of the scene's layouts calls an operation some
// controller offers, so a misnamed handler fails the start instead of a click.
class LayoutHandlerCheck : public engine::Component {
public:
    explicit LayoutHandlerCheck(std::vector<engine::LayoutInstance> layouts)
        : m_layouts(std::move(layouts)) {}
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnStart() override {
        std::string missing;
        for (const engine::LayoutInstance& layout : m_layouts)
            for (const std::string& line : layout.missingHandlers(gameLayoutTypes()))
                missing += "\n  " + line;
        if (!missing.empty())
            throw engine::SceneError("scene '" + scene().name() +
                                     "': buttons call operations no controller offers:" + missing);
    }

private:
    std::vector<engine::LayoutInstance> m_layouts;
};

} // namespace

void buildTitleScene(engine::Scene& scene) {
    engine::SceneObject& ui = scene.uiRoot();
    engine::SceneObject& picture = scene.createObject(names::kTitleTexture, &ui);
    auto& sprite = picture.addComponent<engine::Sprite>();
    sprite.size = {engine::Scene::kUiWidth, engine::Scene::kUiHeight};
    sprite.spriteName = "title_eng";

    engine::SceneObject& notice = scene.createObject(names::kNotice, &ui);
    notice.setLocalPosition({0, -900, 0});
    auto& label = notice.addComponent<engine::Label>();
    label.size = {1000, 40};
    label.fontSize = 26;
    label.colour = platform::Colour::fromHex(0xFFF6E0);

    engine::SceneObject& controller = scene.createObject(names::kTitle);
    auto& title = controller.addComponent<TitleController>();
    title.m_Notice = &label;
    title.m_TitleTexture = &sprite;
}

void buildGameScene(engine::Scene& scene, const GameOptions& options) {
    const engine::Services& s = scene.services();
    // A host may start here without the title; the store needs its keys before the economy
    // reads it, and the script files need their key before the tables load.
    installGameKeys(s);
    ScriptTool::SetSystemInfo(s.device);
    scene.createObject(names::kUiLocalization).addComponent<UiLanguageLink>(s.localization);

    registerModelGraphs(scene);

    // Registration order is set-up order: the economy comes first.
    BalanceServices economy;
    economy.store = s.prefs;
    economy.clock = s.clock;
    economy.random = s.random;
    // The store's keys were installed above.
    scene.createObject(names::kBalance).addComponent<BalanceController>(std::move(economy));
    scene.createObject(names::kTextScripts).addComponent<TextScripts>();
    // Analytics early, so that its session is open before the first screen reports.
    AddAnalytics(scene);
    std::vector<engine::LayoutInstance> layouts;
    layouts.push_back(buildGameFrame(scene, options));
    // The hero, pets, maps and HUD come before the battle core (its set-up needs them).
    layouts.push_back(AddBattleView(scene, gameLayoutTypes()));
    AddBattleCore(scene);
    layouts.push_back(AddTowerView(scene, gameLayoutTypes()));
    // The screens around the battle and the tower, one line each.
    layouts.push_back(AddUpgradeLists(scene, gameLayoutTypes()));
    layouts.push_back(AddShopLists(scene, gameLayoutTypes()));
    layouts.push_back(AddPopups(scene, gameLayoutTypes()));
    layouts.push_back(AddMenu(scene, gameLayoutTypes()));
    layouts.push_back(AddGalleryWindows(scene, gameLayoutTypes()));
    layouts.push_back(AddStoryWindows(scene, gameLayoutTypes()));
    layouts.push_back(AddSound(scene, gameLayoutTypes()));
    layouts.push_back(AddAds(scene, gameLayoutTypes()));
    layouts.push_back(AddServiceScreens(scene, gameLayoutTypes()));
    layouts.push_back(AddKeyboardPlay(scene, gameLayoutTypes()));
    layouts.push_back(AddOptions(scene, gameLayoutTypes()));
    layouts.push_back(AddFileChooser(scene, gameLayoutTypes()));
    AddUserInput(scene);
    AddDeviceServices(scene, options.connection
                                 ? options.connection
                                 : std::make_shared<platform::FixedConnection>(
                                       options.online && !options.offline ? "wifi" : "disconnected"));
    AddGameServicesGateway(scene);
    AddStandIns(scene);
    // Last, so that every controller has offered its operations when it looks.
    scene.createObject(names::kLayoutCheck).addComponent<LayoutHandlerCheck>(std::move(layouts));
}

void registerScenes(engine::SceneManager& manager, const GameOptions& options) {
    manager.registerScene(TITLE_SCENE, "title", [](engine::Scene& scene) { buildTitleScene(scene); });
    manager.registerScene(GAME_SCENE, "game",
                          [options](engine::Scene& scene) { buildGameScene(scene, options); });
}

} // namespace hs

namespace hs {
const char* applicationVersion() {
    return HS_APP_VERSION;
}
} // namespace hs

namespace hs {

bool saveLiveGame(engine::SceneManager& manager) {
    engine::Scene* scene = manager.currentScene();
    if (scene == nullptr || manager.currentSceneIndex() != GAME_SCENE)
        return false;
    auto* balance = scene->Find<BalanceController>(names::kBalance);
    if (balance == nullptr)
        return false;
    balance->SavePlayData(true);
    return true;
}

} // namespace hs
