#include "backends/desktop/file_text_assets.hpp"
#include "backends/sdl/offscreen.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "engine/camera.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"
#include "scene/scenes.hpp"
#include "sdl_test_env.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
    const fs::path file = fs::temp_directory_path() / ("hs_title_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderOffscreenPng(*rig.manager().currentScene(), file, error, options)) << error;
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 1080);
    SDL_FreeSurface(back);
    fs::remove(file);
}

TEST_F(RenderTest, EveryPictureTheScenesShowExists) {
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
    for (int i = 0; i < 3; ++i)
        rig.manager().Frame(1.0f / 60.0f);
    drawer.render(*rig.manager().currentScene(), box);
    const auto& missing = drawer.art().missingFiles();
    std::string names;
    for (const auto& m : missing)
        names += " " + m;
    EXPECT_TRUE(missing.empty()) << "missing art:" << names;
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

} // namespace
} // namespace hs::sdl
