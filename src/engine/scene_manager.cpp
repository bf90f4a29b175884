/*
 * Drives the application frame by frame and swaps scenes between frames. A load finds the builder
 * stored for an index, destroys the current scene, then builds and sets up the new one. A frame
 * polls the services, runs the scene, collects its load request and loads last, so a requested
 * load waits until the old scene's Frame has returned.
 */
#include "engine/scene_manager.hpp"

#include "platform/log.hpp"

namespace hs::engine {

SceneManager::SceneManager(Services services) : m_services(std::move(services)) {
    auto c = m_console.scope("engine");
    c.getter("scene", [this] { return currentSceneIndex(); });
    c.getter("frame", [this] { return m_frameCount; });
    c.getter("time", [this] { return m_time; });
    c.getter("sceneTime", [this] { return m_scene ? m_scene->time() : 0.0; });
    c.getter("sceneName", [this] { return m_scene ? m_scene->name() : std::string(); });
    c.operation("LoadScene", [this](int index) {
        if (!hasScene(index))
            throw ConsoleError("no scene with index " + std::to_string(index));
        LoadScene(index);
    });
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(int index, std::string name, SceneBuilder builder) {
    m_builders.insert_or_assign(index, std::make_pair(std::move(name), std::move(builder)));
}

void SceneManager::loadNow(int index) {
    m_pendingLoad.reset();
    performLoad(index);
}

void SceneManager::performLoad(int index) {
    auto it = m_builders.find(index);
    if (it == m_builders.end())
        throw SceneError("no scene with index " + std::to_string(index));
    // The old scene goes first, so that nothing of it sees the new one.
    m_scene.reset();
    // Held locally until set-up is done: while the builder runs, currentScene() is null, and if it
    // throws, the manager is left without a scene.
    auto scene = std::make_unique<Scene>(m_services, index, it->second.first);
    scene->useInput(&m_input);
    scene->screen() = m_screen;
    it->second.second(*scene);
    scene->runSetUp();
    m_scene = std::move(scene);
    platform::log::debug("scene " + std::to_string(index) + " loaded");
    if (onSceneLoaded)
        onSceneLoaded(*m_scene);
}

void SceneManager::Frame(float dt, float unscaledDt) {
    // Service results land between frames, before anything of this frame looks at them.
    if (m_services.gameServices)
        m_services.gameServices->Poll();
    if (m_scene) {
        m_scene->screen() = m_screen;
        m_scene->Frame(dt, unscaledDt);
        if (auto req = m_scene->pendingLoad()) {
            m_scene->clearPendingLoad();
            // Replaces a request made on the manager: with 2 waiting there and 3 here, 3 is
            // loaded.
            m_pendingLoad = req;
        }
    }
    m_time += dt;
    ++m_frameCount;
    m_input.clearFrame();
    if (m_pendingLoad) {
        const int index = *m_pendingLoad;
        // Cleared first, so that a request made on the manager during the load survives to the
        // next frame.
        m_pendingLoad.reset();
        performLoad(index);
    }
}

} // namespace hs::engine
