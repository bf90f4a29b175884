#pragma once
// The frame loop of the application: scenes by index, loading between frames, frame time.

#include "engine/console_registry.hpp"
#include "engine/input.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace hs::engine {

// Fills a fresh scene with its objects, templates and components; the manager runs the
// set-up phases afterwards.
using SceneBuilder = std::function<void(Scene& scene)>;

// Hosts call Frame once per frame. A load request (LoadScene here or on the scene) is
// carried out after the frame that made it: the old scene is destroyed, the new one built and
// set up, and the next Frame updates it. Fields "engine.*" (scene index, frame count, time)
// are registered in console().
class SceneManager {
public:
    explicit SceneManager(Services services);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    void registerScene(int index, std::string name, SceneBuilder builder);
    bool hasScene(int index) const { return m_builders.count(index) != 0; }

    // Loads a scene now (start-up, tests). Throws SceneError for an unregistered index.
    void loadNow(int index);
    // Asks for a load after the current (or next) frame.
    void LoadScene(int index) { m_pendingLoad = index; }

    // One frame: the game services' finished results, the scene's passes, then a pending
    // load, then the input is cleared.
    void Frame(float dt, float unscaledDt);
    void Frame(float dt) { Frame(dt, dt); }

    Scene* currentScene() const { return m_scene.get(); }
    int currentSceneIndex() const { return m_scene ? m_scene->index() : -1; }
    std::uint64_t frameCount() const { return m_frameCount; }
    double time() const { return m_time; }
    const Services& services() const { return m_services; }
    Input& input() { return m_input; }
    ScreenInfo& screen() { return m_screen; }

    // Engine-wide console fields; the current scene's registry is consulted first.
    ConsoleRegistry& console() { return m_console; }

    // Called after every scene load with the new scene (the console and hosts hook in here).
    std::function<void(Scene&)> onSceneLoaded;

private:
    void performLoad(int index);

    Services m_services;
    std::map<int, std::pair<std::string, SceneBuilder>> m_builders;
    std::unique_ptr<Scene> m_scene;
    std::optional<int> m_pendingLoad;
    std::uint64_t m_frameCount = 0;
    double m_time = 0.0;
    Input m_input;
    ScreenInfo m_screen;
    ConsoleRegistry m_console;
};

} // namespace hs::engine
