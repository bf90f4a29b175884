#include "battle/hud_setup.hpp"

#include "battle/background.hpp"
#include "battle/battle.hpp"
#include "battle/battle_ui_controller.hpp"
#include "battle/effect_controller.hpp"
#include "battle/floating_number.hpp"
#include "battle/pet.hpp"
#include "battle/pet_controller.hpp"
#include "battle/player_controller.hpp"
#include "battle/player_controller_graphs.hpp"
#include "engine/animator.hpp"
#include "engine/effects.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/format.hpp"

#include <string>

namespace hs {

namespace {

using engine::Colour;
using engine::SceneObject;
using engine::TextAlignment;

constexpr Colour kText = Colour::fromHex(0xFFF6E0);
constexpr Colour kOutline = Colour::fromHex(0x2B1D14);
constexpr Colour kBlack{0, 0, 0, 1};

std::string weaponModel(int i) {
    return platform::Format("weapon_{0:00}", i);
}

engine::Label& makeLabel(engine::Scene& scene, SceneObject& parent, const char* name, Vec3 at, float width,
                         int fontSize, TextAlignment align) {
    SceneObject& o = scene.createObject(name, &parent);
    o.setLocalPosition(at);
    auto& l = o.addComponent<engine::Label>();
    l.size = {width, static_cast<float>(fontSize) + 12.0f};
    l.fontSize = fontSize;
    l.alignment = align;
    l.colour = kText;
    l.outline = kOutline;
    return l;
}

engine::Sprite& makeSprite(engine::Scene& scene, SceneObject& parent, const char* name, Vec3 at,
                           engine::Vec2 size, std::string sprite) {
    SceneObject& o = scene.createObject(name, &parent);
    o.setLocalPosition(at);
    auto& s = o.addComponent<engine::Sprite>();
    s.size = size;
    s.spriteName = std::move(sprite);
    return s;
}

// The money strip's label of that name, or a new one of the HUD's own in the strip's place.
engine::Label& stripLabel(engine::Scene& scene, SceneObject& hud, const char* name, Vec3 at) {
    if (SceneObject* o = scene.findObject(name))
        if (auto* l = o->getComponent<engine::Label>())
            return *l;
    return makeLabel(scene, hud, name, at, 240, 36, TextAlignment::Left);
}

// The hero model: a little skeleton whose hand holds the weapon. The hand lands on the
// picture's fist, (0.85, 1.60) units from the feet, where the weapon's grip goes.
SceneObject& makeHero(engine::Scene& scene) {
    SceneObject& hero = scene.createObject(names::kHero);
    hero.setPosition(Battle::PLAYER_START);
    hero.visual = "hero";
    hero.bounds = {2.4f, 4.2f, 0.8f};
    SceneObject& hips = hero.createChild("Bip01");
    hips.setLocalPosition({0.0f, 0.9f, 0.0f});
    SceneObject& spine = hips.createChild("Bip01 Spine");
    spine.setLocalPosition({0.0f, 0.3f, 0.0f});
    SceneObject& arm = spine.createChild("Bip01 R UpperArm");
    arm.setLocalPosition({0.4f, 0.3f, -0.05f});
    SceneObject& hand = arm.createChild("Bip01 R Weapon_hand01");
    hand.setLocalPosition({0.45f, 0.1f, 0.0f});
    hero.addComponent<engine::Animator>(scene.animatorGraph("hero"));
    hero.addComponent<Player>();
    return hero;
}

// Where each pet's action shows, from its feet (world units): pet 0 breathes fire from its
// mouth, pet 1 shakes its coin bag, pet 2 glows above its head.
constexpr Vec3 kPetAttackPlace[PetController::MAX_PETS]{
    {0.67f, 1.12f, 0.0f}, {-0.41f, 0.67f, 0.0f}, {0.09f, 1.81f, 0.0f}};

} // namespace

void AddBattleViewTemplates(engine::Scene& scene) {
    scene.registerAnimatorGraph(HeroAnimatorGraph());
    scene.registerAnimatorGraph(PetAnimatorGraph());

    for (int i = 0; i < WEAPON_MODELS; ++i) {
        const std::string name = weaponModel(i);
        scene.registerTemplate(name, [name](SceneObject& root) {
            root.visual = name;
            root.bounds = {0.3f, 1.6f, 0.1f};
            // Grip end and tip of the blade; the hero's set-up slides them toward the grip.
            root.createChild(PlayerController::TRAIL_START_NODE).setLocalPosition({0.0f, 0.3f, 0.0f});
            root.createChild(PlayerController::TRAIL_END_NODE).setLocalPosition({0.0f, 1.5f, 0.0f});
        });
    }
    scene.registerTemplate("weapon_trail", [](SceneObject& root) {
        root.visual = "weapon_trail";
        root.addComponent<engine::TrailEffect>();
    });
    for (int i = 0; i < PetController::MAX_PETS; ++i) {
        const std::string name = "pet_" + std::to_string(i);
        const Vec3 attackPlace = kPetAttackPlace[i];
        scene.registerTemplate(name, [name, attackPlace, &scene](SceneObject& root) {
            root.visual = name;
            root.bounds = {2.0f, 2.0f, 0.8f};
            root.addComponent<engine::Animator>(scene.animatorGraph("pet"));
            SceneObject& burst = root.createChild(PetController::PET_ATTACK_EFFECT);
            // In world terms, whatever way the pet model is turned, so it shows where the
            // picture's mouth (or bag, or head) is; a little nearer than the pet itself.
            burst.setPosition(root.position() + attackPlace + Vec3{0.0f, 0.0f, -0.05f});
            burst.visual = "pet_attack";
            burst.addComponent<engine::ParticleEffect>().duration = 0.6f;
        });
    }
    scene.registerTemplate("hit_effect", [](SceneObject& root) {
        root.visual = "hit_effect";
        root.bounds = {1.2f, 1.2f, 0.1f};
        root.addComponent<engine::ParticleEffect>().duration = EffectController::HIT_EFFECT_LIFE;
    });
    for (const char* map :
         {"map_0", "map_1", "map_2", "map_3", "map_4", "map_2_far", "map_3_far", "map_4_far"}) {
        const std::string name = map;
        scene.registerTemplate(name, [name](SceneObject& root) {
            root.visual = name;
            root.bounds = {40.0f, 12.0f, 1.0f};
        });
    }
    RegisterFloatingNumberTemplates(scene);
}

void AddBattleView(engine::Scene& scene) {
    AddBattleViewTemplates(scene);

    SceneObject* mainUI = scene.findObject("MainUI");
    SceneObject& uiParent = mainUI ? *mainUI : scene.uiRoot();
    SceneObject& hud = scene.createObject(names::kHud, &uiParent);

    // ---- background and blackouts (set up before the battle) ----
    auto& background = scene.createObject(names::kBackground).addComponent<Background>();
    // The battle view's blackout goes first so that the HUD stays readable over it.
    engine::Sprite& fade = makeSprite(scene, hud, names::kFade, {0, 430, 0}, {1080, 860}, "GUI_fade_black");
    fade.colour = kBlack;
    fade.depth = -10;
    background.m_Fade = &fade;
    // The full blackout covers everything, the tab bar and the money strip included.
    SceneObject& fullPanel = scene.createObject(names::kFadeFullPanel, &scene.uiRoot());
    auto& panel = fullPanel.addComponent<engine::Panel>();
    panel.size = {engine::Scene::kUiWidth, engine::Scene::kUiHeight};
    panel.colour = {0, 0, 0, 0};
    panel.depth = 1000;
    engine::Sprite& fadeFull =
        makeSprite(scene, fullPanel, "sprFadeFull", {0, 0, 0},
                   {engine::Scene::kUiWidth, engine::Scene::kUiHeight}, "GUI_fade_black");
    fadeFull.colour = kBlack;
    background.m_FadeFull = &fadeFull;
    background.m_FadeFullPanel = &fullPanel;

    // ---- the hero ----
    SceneObject& hero = makeHero(scene);
    auto& player = scene.createObject(names::kPlayer).addComponent<PlayerController>();
    player.m_PlayerObject = &hero;
    for (int i = 0; i < WEAPON_MODELS; ++i)
        player.m_Weapons.push_back(weaponModel(i));

    scene.createObject(names::kPet).addComponent<PetController>();
    scene.createObject(names::kEffects).addComponent<EffectController>();

    // ---- the HUD ----
    auto& ui = scene.createObject(names::kBattleUI).addComponent<BattleUIController>();
    ui.m_NumberParent = &uiParent;

    ui.m_ChestLabel = &stripLabel(scene, hud, "lblChests", {-20, 910, 0});
    ui.m_GoldLabel = &stripLabel(scene, hud, "lblMoney", {-330, 910, 0});
    ui.m_CashLabel = &stripLabel(scene, hud, "lblStones", {210, 910, 0});
    ui.m_ScrollLabel = &stripLabel(scene, hud, "lblScrolls", {380, 910, 0});

    // Day (or the lair's floor and clock) on a plaque at the top centre of the battle view.
    // It keeps above y 790, clear of the HP gauge over the tallest monsters.
    makeSprite(scene, hud, "sprDayPlaque", {20, 823, 0}, {350, 66}, "GUI_frame_day").depth = -1;
    ui.m_DayLabel = &makeLabel(scene, hud, "lblDay", {20, 823, 0}, 330, 40, TextAlignment::Center);
    ui.m_BlackDargonCountLabel =
        &makeLabel(scene, hud, "lblBlackDragonCount", {-50, 823, 0}, 190, 34, TextAlignment::Center);
    ui.m_BlackDargonTimerLabel =
        &makeLabel(scene, hud, "lblBlackDragonTimer", {130, 823, 0}, 100, 34, TextAlignment::Center);
    // The hourglass goes and comes with the lair's clock.
    makeSprite(scene, ui.m_BlackDargonTimerLabel->object(), "sprLairTimer", {-64, 0, 0}, {42, 42},
               "GUI_icon_timer");
    ui.m_BlackDargonCountLabel->object().setActive(false);
    ui.m_BlackDargonTimerLabel->object().setActive(false);

    // Sold per second on a plaque at the upper left, the cart at its left end; the coins
    // whoosh off the cart toward the number at each sale.
    SceneObject& sell = scene.createObject("SellInfo", &hud);
    sell.setLocalPosition({-378, 806, 0});
    makeSprite(scene, sell, "sprSellPlaque", {0, 0, 0}, {316, 96}, "GUI_frame_sell").depth = -1;
    for (int i = 0; i < BattleUIController::MAX_TRANSPORTS; ++i) {
        const std::string name = "sprSellCart" + std::to_string(i);
        engine::Sprite& cart = makeSprite(scene, sell, name.c_str(), {-98, 2, 0}, {128, 96},
                                          platform::Format("GUI_icon_sell_{0:00}", i));
        cart.object().setActive(i == 0);
        ui.m_SellAnimation[static_cast<std::size_t>(i)] = &cart;
    }
    ui.m_SellPerSec = &makeLabel(scene, sell, "lblSellPerSec", {66, 0, 0}, 176, 32, TextAlignment::Left);
    engine::Sprite& bar = makeSprite(scene, sell, "sprSellBar", {-96, -10, 0}, {120, 38}, "GUI_bar_sell");
    bar.depth = 2;
    auto& barMove = bar.object().addComponent<engine::TweenPosition>();
    barMove.from = {-96, -10, 0};
    barMove.to = {-30, -10, 0};
    barMove.duration = 0.6f;
    barMove.curve = engine::TweenCurve::EaseOut;
    auto& barFade = bar.object().addComponent<engine::TweenAlpha>();
    barFade.from = 1.0f;
    barFade.to = 0.0f;
    barFade.duration = 0.6f;
    ui.m_SellBar = &bar;
    ui.m_SellBarPosition = &barMove;
    ui.m_SellBarAlpha = &barFade;

    // Skill icons down the right edge; slot 0 is kept for the scene and stays hidden, so
    // the first icon the code shows (slot 1) takes the top place.
    for (int i = 0; i < BattleUIController::MAX_SKILL_ICONS; ++i) {
        const std::string name = "sprSkillIcon" + std::to_string(i);
        engine::Sprite& icon = makeSprite(scene, hud, name.c_str(),
                                          {478, 890.0f - 104.0f * static_cast<float>(i), 0}, {96, 96}, "");
        icon.object().setActive(false);
        ui.m_SkillIcons[static_cast<std::size_t>(i)] = &icon;
    }

    // The monster's HP gauge; the loop places it over the monster.
    SceneObject& gauge = scene.createObject(names::kHPGauge, &hud);
    gauge.setLocalPosition({BattleUIController::HP_GAUGE_X, BattleUIController::HP_GAUGE_BASE_Y, 0});
    makeSprite(scene, gauge, "sprHPGaugeBack", {0, 0, 0}, {BattleUIController::HP_GAUGE_WIDTH + 20, 34},
               "GUI_gauge_hp_back");
    engine::Sprite& hpBar = makeSprite(scene, gauge, "sprHPGaugeBar", {0, 0, 0},
                                       {BattleUIController::HP_GAUGE_WIDTH, 18}, "GUI_gauge_hp");
    hpBar.depth = 1;
    gauge.setActive(false);
    ui.m_HPGauge = &gauge;
    ui.m_HPGaugeBar = &hpBar;

    // The speech balloon above the hero, up and to the left of his head so that it hides
    // neither his face nor the monster: a panel whose alpha the tween moves fades the
    // picture and the text together. The text sits in the box above the tail.
    SceneObject& balloon = scene.createObject(names::kSpeechBalloon, &hud);
    balloon.setLocalPosition({-310, 678, 0});
    SceneObject& balloonPanel = scene.createObject("BalloonPanel", &balloon);
    auto& bp = balloonPanel.addComponent<engine::Panel>();
    bp.size = {400, 124};
    bp.colour = {0, 0, 0, 0};
    bp.alpha = 0.0f;
    auto& balloonFade = balloonPanel.addComponent<engine::TweenAlpha>();
    balloonFade.from = 0.0f;
    balloonFade.to = 1.0f;
    balloonFade.duration = 0.3f;
    makeSprite(scene, balloonPanel, "sprBalloon", {0, 0, 0}, {400, 124}, "GUI_speech_balloon");
    engine::Label& speech =
        makeLabel(scene, balloonPanel, "lblSpeech", {-6, 15, 0}, 370, 26, TextAlignment::Center);
    speech.colour = kOutline;
    speech.outline = {0, 0, 0, 0};
    speech.wrap = true;
    speech.size = {370, 76};
    speech.depth = 1;
    balloon.setActive(false);
    ui.m_SpeechBalloon = &balloon;
    ui.m_SpeechBalloonAlpha = &balloonFade;
    ui.m_SpeechText = &speech;

    // The offline-reward button; nothing in the battle shows it, its click shows the amount.
    SceneObject& offline = scene.createObject(names::kOfflineReward, &hud);
    // Below the golden chest's button, under where the offline gold number starts.
    offline.setLocalPosition({-460, 330, 0});
    offline.addComponent<engine::Sprite>().size = {120, 120};
    offline.getComponent<engine::Sprite>()->spriteName = "GUI_button_offline_gold";
    auto& offlineButton = offline.addComponent<engine::Button>();
    offlineButton.size = {120, 120};
    offlineButton.normalSprite = "GUI_button_offline_gold";
    offlineButton.onClick.push_back([&scene] {
        if (Battle* battle = scene.Find<Battle>(names::kBattle))
            battle->OnClickOfflineReward();
    });
    offline.setActive(false);
    ui.m_OfflineReward = &offline;
}

} // namespace hs
