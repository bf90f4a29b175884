#include "backends/desktop/file_text_assets.hpp"
#include "backends/sdl/offscreen.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "battle/battle.hpp"
#include "battle/player_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/animator.hpp"
#include "engine/camera.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "scene/game_frame.hpp"
#include "scene/scenes.hpp"
#include "sdl_test_env.hpp"
#include "support/scratch_dir.hpp"

#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace hs::sdl {
namespace {

namespace fs = std::filesystem;

// The game's real scenes with the built asset folder and in-memory everything else.
class SceneRig {
public:
    explicit SceneRig(const fs::path& assetsRoot) : m_assets(assetsRoot) {
        if (auto text = m_assets.load("settings.ini"))
            m_settings = platform::Settings::parse(*text, "settings.ini");
        engine::Services s = m_headless.services();
        s.assets = &m_assets;
        s.settings = &m_settings;
        m_manager = std::make_unique<engine::SceneManager>(s);
        registerScenes(*m_manager, GameOptions{});
    }
    engine::SceneManager& manager() { return *m_manager; }
    engine::HeadlessServices& headless() { return m_headless; }

private:
    engine::HeadlessServices m_headless;
    desktop::FileTextAssets m_assets;
    platform::Settings m_settings;
    std::unique_ptr<engine::SceneManager> m_manager;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::useHeadlessDrivers();
        const char* dir = std::getenv("HS_ASSETS_DIR");
#ifdef HS_TEST_ASSETS_DIR
        if (dir == nullptr)
            dir = HS_TEST_ASSETS_DIR;
#endif
        if (dir == nullptr || !fs::exists(fs::path(dir) / "art"))
            GTEST_SKIP() << "HS_ASSETS_DIR does not point at a built asset folder";
        m_assets = dir;
    }
    fs::path m_assets;
};

struct PictureStats {
    std::size_t distinctColours = 0; // at 4 bits a channel
    double drawnShare = 0;           // pixels that differ from the empty UI root's colour
    double goldShare = 0;
    double placeholderShare = 0;
};

PictureStats statsOf(const SDL_Surface* s, SDL_Rect area) {
    PictureStats st;
    std::set<int> colours;
    std::size_t drawn = 0, gold = 0, placeholder = 0, total = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const test::Rgba p = test::pixelAt(s, x, y);
            colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
            if (!(p.r == 20 && p.g == 26 && p.b == 51))
                ++drawn;
            if (p.r > 200 && p.g > 130 && p.g < 225 && p.b < 110)
                ++gold;
            if (p.r == 255 && p.g == 0 && p.b == 200)
                ++placeholder;
            ++total;
        }
    st.distinctColours = colours.size();
    st.drawnShare = static_cast<double>(drawn) / static_cast<double>(total);
    st.goldShare = static_cast<double>(gold) / static_cast<double>(total);
    st.placeholderShare = static_cast<double>(placeholder) / static_cast<double>(total);
    return st;
}

TEST_F(RenderTest, TitleSceneDrawsARealPictureOffscreen) {
    SceneRig rig(m_assets);
    rig.manager().loadNow(TITLE_SCENE);
    rig.manager().Frame(1.0f / 60.0f);
    ASSERT_EQ(rig.manager().currentSceneIndex(), TITLE_SCENE);

    std::string error;
    OffscreenOptions options;
    options.artRoot = m_assets / "art";
    SDL_Surface* picture = renderOffscreen(*rig.manager().currentScene(), options, error);
    ASSERT_NE(picture, nullptr) << error;
    ASSERT_EQ(picture->w, 1080);
    ASSERT_EQ(picture->h, 1920);
    const PictureStats st = statsOf(picture, {0, 0, 1080, 1920});
    EXPECT_GT(st.distinctColours, 150u) << "a flat or nearly flat picture";
    EXPECT_GT(st.drawnShare, 0.95) << "the title picture should fill the screen";
    EXPECT_GT(st.goldShare, 0.03) << "the gold tower and logo are missing";
    EXPECT_EQ(st.placeholderShare, 0.0) << "the title drew a placeholder: its art is missing";
    SDL_FreeSurface(picture);

    // And as a file, the way the console's screenshot command writes it.
    const hs::test::ScratchDir scratch("hs_title");
    const fs::path file = scratch / "title.png";
    ASSERT_TRUE(renderOffscreenPng(*rig.manager().currentScene(), file, error, options)) << error;
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 1080);
    SDL_FreeSurface(back);
}

TEST_F(RenderTest, TheTitleAndTheMainFrameHaveAllTheirPictures) {
    test::SoftwareTarget target(540, 960);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    FontLibrary fonts;
    SceneRenderer drawer(target.renderer, m_assets / "art", fonts);
    const Letterbox box = Letterbox::fit(540, 960);
    for (int language = 0; language < 4; ++language) {
        SceneRig rig(m_assets);
        rig.headless().prefs.SetInt("GameLanguage", language);
        rig.manager().loadNow(TITLE_SCENE);
        rig.manager().Frame(1.0f / 60.0f);
        drawer.render(*rig.manager().currentScene(), box);
    }
    SceneRig rig(m_assets);
    rig.manager().loadNow(GAME_SCENE);
    rig.manager().Frame(1.0f / 60.0f);
    drawer.render(*rig.manager().currentScene(), box);

    // The pictures of the title and of the frame around the game (money strip, panel, tab
    // bar, battle backdrop). The battle's own models come with the battle.
    auto framePicture = [](const std::string& file) {
        for (const char* prefix :
             {"ui/title_", "ui/GUI_icon_gold", "ui/GUI_icon_chest", "ui/GUI_icon_stone", "ui/GUI_icon_scroll",
              "ui/GUI_button_", "ui/GUI_bar_", "ui/GUI_panel_", "world/battle_backdrop"})
            if (file.starts_with(prefix))
                return true;
        return false;
    };
    std::string missing;
    for (const std::string& m : drawer.art().missingFiles())
        if (framePicture(m))
            missing += " " + m;
    EXPECT_TRUE(missing.empty()) << "missing art:" << missing;
    for (int tab = 0; tab < 6; ++tab) {
        EXPECT_TRUE(drawer.art().exists(std::string("ui/") + kTabSpriteOff[static_cast<std::size_t>(tab)]))
            << tab;
        EXPECT_TRUE(drawer.art().exists(std::string("ui/") + kTabSpriteOn[static_cast<std::size_t>(tab)]))
            << tab;
    }
}

// Everything a battle puts on screen in its first seconds - the walk-in, fights with chests
// in the air, numbers of every kind, the balloon, the gauge, pets acting, skill icons, a
// top weapon, then the lair - has its picture: nothing is drawn as a placeholder.
TEST_F(RenderTest, EveryPictureTheBattleShowsExists) {
    test::CapturedLog log;
    test::SoftwareTarget target(540, 960);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    FontLibrary fonts;
    SceneRenderer drawer(target.renderer, m_assets / "art", fonts);
    const Letterbox box = Letterbox::fit(540, 960);
    SceneRig rig(m_assets);
    rig.manager().loadNow(GAME_SCENE);
    engine::Scene& scene = *rig.manager().currentScene();
    // Past the opening and the tutorial a new game starts with: the battle waits for them.
    auto& story = scene.require<CutSceneControllerFace>(names::kCutScene);
    for (int i = 0; i < 3 && story.CheckWindow(); ++i)
        story.CloseAllWindow();
    auto* balance = scene.Find<BalanceController>(names::kBalance);
    auto* battle = scene.Find<Battle>(names::kBattle);
    auto* player = scene.Find<PlayerController>(names::kPlayer);
    ASSERT_TRUE(balance && battle && player);
    balance->data.m_iStones = 100000;
    for (int pet = 0; pet < 3; ++pet)
        balance->UpgradePet(pet);
    for (std::size_t skill : {0u, 1u})
        balance->data.m_fSkillTimer[skill] = 10.0f;
    balance->m_bSkillChanged = true;

    auto play = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30.0f); ++frame) {
            rig.manager().Frame(1.0f / 30.0f);
            if (frame % 5 == 0)
                drawer.render(*rig.manager().currentScene(), box);
        }
    };
    play(6.0f);
    player->SetWeapon(84);
    battle->OnClickOfflineReward(); // the offline gold's number
    battle->OnClickMainScreen();    // a touch bonus's number
    play(2.0f);
    battle->EnterBlackDragonsLair(false);
    play(4.0f);

    std::string missing;
    for (const std::string& m : drawer.art().missingFiles())
        missing += " " + m;
    EXPECT_TRUE(missing.empty()) << "missing art:" << missing;
    EXPECT_EQ(log.count("art:"), 0) << (log.lines.empty() ? std::string() : log.lines.front());
}

TEST_F(RenderTest, MissingSpriteAndModelShowThePlaceholderWhereTheyAre) {
    test::CapturedLog log;
    engine::HeadlessServices headless;
    engine::Scene scene(headless.services(), 0, "placeholder");
    engine::SceneObject& icon = scene.createObject("sprNothing", &scene.uiRoot());
    icon.setLocalPosition({-300, 600, 0});
    auto& sprite = icon.addComponent<engine::Sprite>();
    sprite.size = {200, 200};
    sprite.spriteName = "GUI_no_such_sprite";

    engine::SceneObject& cam = scene.createObject("Camera");
    cam.addComponent<engine::Camera>();
    engine::SceneObject& model = scene.createObject("NoModel");
    model.visual = "no_such_model";
    model.bounds = {2, 2, 2};
    scene.runSetUp();

    std::string error;
    OffscreenOptions options;
    options.artRoot = m_assets / "art";
    SDL_Surface* picture = renderOffscreen(scene, options, error);
    ASSERT_NE(picture, nullptr) << error;
    // The sprite's rectangle: UI (-400..-200, 500..700) is window (140..340, 260..460).
    EXPECT_GT(statsOf(picture, {150, 270, 180, 180}).placeholderShare, 0.3);
    // The model stands on its position (0, 0, 0) = UI (0, 250), two units of 75 pixels tall.
    EXPECT_GT(statsOf(picture, {475, 570, 130, 130}).placeholderShare, 0.3);
    // Nothing else is drawn in magenta.
    EXPECT_EQ(statsOf(picture, {700, 1200, 300, 300}).placeholderShare, 0.0);
    SDL_FreeSurface(picture);
    EXPECT_EQ(log.count("GUI_no_such_sprite"), 1);
    EXPECT_EQ(log.count("no_such_model"), 1);
}

// Widgets and models drawn from one white square, so each rule shows in plain numbers.
class RenderRules : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"ui", "world"})
            m_scratch.write(fs::path(folder) / "white.svg",
                            R"(<svg xmlns="http://www.w3.org/2000/svg" width="75" height="75">)"
                            R"(<rect x="0" y="0" width="75" height="75" fill="#FFFFFF"/></svg>)");
        // A red map strip 300 wide whose path (the anchor) is 60 below its top, and a white
        // ball with a solid shadow on the ground under it.
        m_scratch.write(
            "world/map_red.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100" data-anchor="150 60">)"
            R"(<rect x="0" y="0" width="300" height="100" fill="#FF0000"/></svg>)");
        m_scratch.write(
            "world/ball.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="75" height="75" data-shadow="0 0 40 10 1">)"
            R"(<rect x="0" y="0" width="75" height="75" fill="#FFFFFF"/></svg>)");
    }

    engine::Sprite& sprite(engine::SceneObject& parent, float x, float y, float w, float h) {
        engine::SceneObject& o = m_scene.createObject("spr", &parent);
        o.setLocalPosition({x, y, 0});
        auto& s = o.addComponent<engine::Sprite>();
        s.size = {w, h};
        s.spriteName = "white";
        return s;
    }
    SDL_Surface* draw() {
        std::string error;
        OffscreenOptions options;
        options.artRoot = m_art;
        SDL_Surface* picture = renderOffscreen(m_scene, options, error);
        EXPECT_NE(picture, nullptr) << error;
        return picture;
    }
    // Window pixel of a UI point on a 1080 x 1920 picture.
    static test::Rgba at(SDL_Surface* s, float x, float y) {
        return test::pixelAt(s, static_cast<int>(540 + x), static_cast<int>(960 - y));
    }

    hs::test::ScratchDir m_scratch{"hs_rules_art"};
    fs::path m_art = m_scratch.path();
    engine::HeadlessServices m_headless;
    engine::Scene m_scene{m_headless.services(), 0, "rules"};
};

TEST_F(RenderRules, ActiveFlagsTintsAlphaClippingAndDisabledButtons) {
    engine::SceneObject& ui = m_scene.uiRoot();
    sprite(ui, -400, 800, 100, 100).colour = {1, 0, 0, 1};  // red tint
    sprite(ui, -200, 800, 100, 100).alpha = 0.5f;           // half over the root's navy
    sprite(ui, 0, 800, 100, 100).object().setActive(false); // hidden object
    sprite(ui, 200, 800, 100, 100).setEnabled(false);       // hidden sprite
    engine::Sprite& off = sprite(ui, 400, 800, 100, 100);   // a disabled button
    off.object().addComponent<engine::Button>().interactable = false;

    // A clipping panel 200 wide holding a bar 600 wide: only the middle shows.
    engine::SceneObject& clip = m_scene.createObject("Clip", &ui);
    clip.setLocalPosition({0, 400, 0});
    auto& panel = clip.addComponent<engine::Panel>();
    panel.size = {200, 200};
    panel.clipChildren = true;
    sprite(clip, 0, 0, 600, 50);
    // A faded panel fades its children.
    engine::SceneObject& faded = m_scene.createObject("Faded", &ui);
    faded.setLocalPosition({0, 0, 0});
    faded.addComponent<engine::Panel>().alpha = 0.0f;
    sprite(faded, 0, 0, 100, 100);
    m_scene.runSetUp();

    SDL_Surface* p = draw();
    ASSERT_NE(p, nullptr);
    const test::Rgba red = at(p, -400, 800);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    const test::Rgba half = at(p, -200, 800);
    EXPECT_NEAR(half.r, (255 + 20) / 2, 3);
    EXPECT_NEAR(half.b, (255 + 51) / 2, 3);
    EXPECT_EQ(at(p, 0, 800).r, 20) << "an inactive object must not draw";
    EXPECT_EQ(at(p, 200, 800).r, 20) << "a disabled sprite must not draw";
    const test::Rgba grey = at(p, 400, 800);
    EXPECT_LT(grey.r, 220) << "a disabled button is greyed";
    EXPECT_GT(grey.r, 100);
    EXPECT_EQ(at(p, 0, 400).r, 255);
    EXPECT_EQ(at(p, 90, 400).r, 255);
    EXPECT_EQ(at(p, 150, 400).r, 20) << "the bar must be clipped to its panel";
    EXPECT_EQ(at(p, -250, 400).r, 20);
    EXPECT_EQ(at(p, 0, 0).r, 20) << "a panel at alpha 0 hides its children";
    SDL_FreeSurface(p);
}

TEST_F(RenderRules, ModelsFollowTheCameraWithTintAlphaAndHitFlash) {
    engine::SceneObject& cam = m_scene.createObject("Camera");
    cam.addComponent<engine::Camera>().cullingMask = 1u << 0; // the battle view's projection
    engine::SceneObject& off = m_scene.createObject("OffCamera");
    off.addComponent<engine::Camera>().setEnabled(false);
    off.getComponent<engine::Camera>()->projection.origin = {0, -600};

    auto model = [&](float x, const char* name) -> engine::SceneObject& {
        engine::SceneObject& o = m_scene.createObject(name);
        o.setLocalPosition({x, 0, 0});
        o.visual = "white";
        return o;
    };
    model(-4, "Plain");
    model(-2, "Tinted").material.setColour("_Color", {0.5f, 0.5f, 1, 1});
    engine::SceneObject& flash = model(0, "Flash");
    flash.material.setColour("_Color", {0.5f, 0.5f, 0.5f, 1});
    flash.material.setColour("_HitColor", {0.4f, 0, 0, 1});
    model(2, "Faded").material.setFloat("_Alpha", 0.0f);
    model(4, "OtherLayer").setLayer(3);
    m_scene.runSetUp();

    SDL_Surface* p = draw();
    ASSERT_NE(p, nullptr);
    // World x lands at 75 UI units a unit, standing on the ground line (UI y 250).
    EXPECT_EQ(at(p, -300, 280).r, 255);
    EXPECT_EQ(at(p, -300, 240).r, 20) << "a model stands on its position, it does not hang below it";
    const test::Rgba tinted = at(p, -150, 280);
    EXPECT_NEAR(tinted.r, 128, 2);
    EXPECT_EQ(tinted.b, 255);
    const test::Rgba flashed = at(p, 0, 280);
    EXPECT_NEAR(flashed.r, 128 + 102, 3) << "the hit colour is added on top";
    EXPECT_NEAR(flashed.g, 128, 2);
    EXPECT_EQ(at(p, 150, 280).r, 20) << "_Alpha 0 hides the model";
    EXPECT_EQ(at(p, 300, 280).r, 20) << "a layer the camera does not see is not drawn";
    EXPECT_EQ(at(p, 0, -600 + 30).r, 20) << "a disabled camera draws nothing";
    SDL_FreeSurface(p);

    // Reduced motion: a strike does not flash.
    m_headless.readability.setReducedMotion(true);
    p = draw();
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(at(p, 0, 280).r, 128, 2);
    SDL_FreeSurface(p);
}

TEST_F(RenderRules, MapStripsTileAcrossTheViewBehindEverything) {
    engine::SceneObject& cam = m_scene.createObject("Camera");
    cam.addComponent<engine::Camera>();
    // Nearer than everything and scrolled far off to one side: still behind, still filling
    // the width of the view, its path on the actors' line (UI y 279).
    engine::SceneObject& map = m_scene.createObject("Map");
    map.setLocalPosition({37.3f, 0, -5.0f});
    map.visual = "map_red";
    engine::SceneObject& model = m_scene.createObject("Model");
    model.setLocalPosition({0, -0.5f, 2.91f}); // over the strip's row, farther away than it
    model.visual = "white";
    m_scene.runSetUp();

    SDL_Surface* p = draw();
    ASSERT_NE(p, nullptr);
    for (float x : {-535.0f, -300.0f, -120.0f, 30.0f, 150.0f, 420.0f, 535.0f}) {
        const test::Rgba c = at(p, x, 300);
        EXPECT_EQ(c.r, 255) << "the strip leaves a gap at x " << x;
        EXPECT_EQ(c.g, 0) << x;
    }
    EXPECT_EQ(at(p, -38, 300).g, 255) << "a model draws over the map whatever its depth";
    EXPECT_EQ(at(p, 0, 350).r, 20) << "the strip is 100 tall: 60 above the path";
    EXPECT_EQ(at(p, 0, 230).r, 20) << "and 40 below it";
    SDL_FreeSurface(p);
}

TEST_F(RenderRules, ShadowsLieOnTheGroundAndFadeWithTheirModel) {
    engine::SceneObject& cam = m_scene.createObject("Camera");
    cam.addComponent<engine::Camera>();
    engine::SceneObject& up = m_scene.createObject("InTheAir");
    up.setLocalPosition({-4, 3, 0});
    up.visual = "ball";
    engine::SceneObject& gone = m_scene.createObject("FadedOut");
    gone.setLocalPosition({4, 3, 0});
    gone.visual = "ball";
    gone.material.setFloat("_Alpha", 0.0f);
    m_scene.runSetUp();

    SDL_Surface* p = draw();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(at(p, -300, 500).r, 255) << "the ball itself, three units up";
    const test::Rgba shadow = at(p, -300, 250);
    EXPECT_LT(shadow.r, 45) << "its shadow lies on the ground below it";
    EXPECT_GT(shadow.r, 20) << "the shadow's own brown, not the empty view";
    EXPECT_EQ(at(p, -300, 300).r, 20) << "the shadow is flat";
    EXPECT_EQ(at(p, 300, 250).r, 20) << "a faded-out model leaves no shadow";
    SDL_FreeSurface(p);
}

// Lit pixels (text drawn in white) in a band of UI rows, counted per column range.
int litPixels(SDL_Surface* s, int x0, int x1, float yTop, float yBottom) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = static_cast<int>(960 - yTop); y < static_cast<int>(960 - yBottom); ++y)
            if (test::pixelAt(s, x, y).r > 160)
                ++n;
    return n;
}

TEST_F(RenderRules, AOneLineLabelTooLongForItsBoxShrinksIntoIt) {
    if (!FontLibrary().face(1))
        GTEST_SKIP() << "no installed font for Latin text";
    struct Case {
        const char* text;
        float width;
    };
    // Boxes from UI x -100 to the width; what lies right of the box must stay dark.
    const Case cases[] = {
        {"123,456,789,012,345,678", 200}, // an amount of many digits
        {"1234\xEC\x96\xB5"
         "5678\xEB\xA7\x8C"
         "9032",
         160}, // a Korean amount
        {"Fits", 400},
    };
    engine::SceneObject& ui = m_scene.uiRoot();
    float y = 700;
    for (const Case& c : cases) {
        engine::SceneObject& o = m_scene.createObject("lbl", &ui);
        o.setLocalPosition({-100 + c.width / 2, y, 0});
        auto& l = o.addComponent<engine::Label>();
        l.size = {c.width, 80};
        l.fontSize = 60;
        l.text = c.text;
        y -= 200;
    }
    m_scene.runSetUp();
    SDL_Surface* p = draw();
    ASSERT_NE(p, nullptr);
    y = 700;
    for (const Case& c : cases) {
        const int left = 540 - 100, right = 540 - 100 + static_cast<int>(c.width);
        EXPECT_GT(litPixels(p, left, right, y + 40, y - 40), 100) << c.text << ": nothing drawn in the box";
        EXPECT_EQ(litPixels(p, right + 2, 1080, y + 40, y - 40), 0) << c.text << ": runs past its box";
        EXPECT_EQ(litPixels(p, 0, left - 2, y + 40, y - 40), 0) << c.text << ": runs past its box";
        y -= 200;
    }
    // A label that fits keeps its size: its letters fill most of the box's height.
    int tallest = 0;
    for (int yy = 0; yy < 80; ++yy)
        if (litPixels(p, 440, 840, 300 + 40 - yy, 300 + 40 - yy - 1) > 0)
            ++tallest;
    EXPECT_GT(tallest, 30);
    SDL_FreeSurface(p);
}

// The player's text size scales every label; what then outgrows its box is drawn smaller
// inside it: one line to the box's width, wrapped text re-wrapped at the width and then
// shrunk to the height.
TEST_F(RenderRules, LargerTextSizesGrowLabelsAndKeepThemInsideTheirBoxes) {
    if (!FontLibrary().face(1))
        GTEST_SKIP() << "no installed font for Latin text";
    struct Case {
        const char* text;
        float y, width, height;
        int fontSize;
        bool wrap;
    };
    const Case cases[] = {
        {"Fits", 700, 400, 120, 40, false},
        {"123,456,789,012", 400, 200, 80, 60, false},
        {"Tight Day 12", -400, 400, 48, 36, false}, // a list row's line between two others
        {"Numbers differ by mark too: a bonus carries a chest, a pet's number a paw.", 0, 400, 110, 30, true},
    };
    engine::SceneObject& ui = m_scene.uiRoot();
    for (const Case& c : cases) {
        engine::SceneObject& o = m_scene.createObject("lbl", &ui);
        o.setLocalPosition({-100 + c.width / 2, c.y, 0});
        auto& l = o.addComponent<engine::Label>();
        l.size = {c.width, c.height};
        l.fontSize = c.fontSize;
        l.wrap = c.wrap;
        l.text = c.text;
    }
    m_scene.runSetUp();
    const auto litRows = [](SDL_Surface* p, float top, float bottom) {
        int rows = 0;
        for (float y = top; y > bottom; y -= 1.0f)
            if (litPixels(p, 0, 1080, y, y - 1) > 0)
                ++rows;
        return rows;
    };
    SDL_Surface* normal = draw();
    ASSERT_NE(normal, nullptr);
    m_headless.readability.setTextPercent(150);
    SDL_Surface* large = draw();
    ASSERT_NE(large, nullptr);
    // The label that fits grows by about half.
    EXPECT_GT(litRows(large, 760, 640), litRows(normal, 760, 640) * 13 / 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int left = 540 - 100, right = 540 - 100 + static_cast<int>(c.width);
        const float top = c.y + c.height / 2, bottom = c.y - c.height / 2;
        EXPECT_GT(litPixels(large, left, right, top, bottom), 100) << "nothing drawn in the box";
        EXPECT_EQ(litPixels(large, right + 2, 1080, top + 60, bottom - 60), 0) << "runs past its box's right";
        EXPECT_EQ(litPixels(large, 0, left - 2, top + 60, bottom - 60), 0) << "runs past its box's left";
        // Wrapped lines stay within their box's height; a single line grows no taller than an
        // em the box's height, so only a descender may reach a little under it.
        const float slack = c.wrap ? 4.0f : c.height / 4.0f;
        EXPECT_EQ(litPixels(large, left, right, top + 60, top + slack), 0) << "runs over its box's top";
        EXPECT_EQ(litPixels(large, left, right, bottom - slack, bottom - 60), 0) << "runs under its box";
    }
    SDL_FreeSurface(normal);
    SDL_FreeSurface(large);
}

} // namespace
} // namespace hs::sdl
