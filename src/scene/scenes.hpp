#pragma once
// The application's two scenes and how a host starts them.

#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hs {

namespace platform {
class NativeConnection;
}

inline constexpr int TITLE_SCENE = 0;
inline constexpr int GAME_SCENE = 1;

// Choices a host makes at start (the console's options).
struct GameOptions {
    // Without a device bridge the connection's answer is fixed: "disconnected", or "wifi"
    // when online (and not offline), so that a headless run never depends on the machine's
    // network.
    bool offline = false;
    bool online = false;
    // The host's bridge to the device (the window's network watcher and dimmer), shared by
    // every load of the game scene; nullptr: the fixed answer above.
    std::shared_ptr<platform::NativeConnection> connection;
};

// Builds the title scene (scene 0) into a fresh scene.
void buildTitleScene(engine::Scene& scene);
// Builds the game scene (scene 1): every controller, the main frame and its templates.
void buildGameScene(engine::Scene& scene, const GameOptions& options);

// Registers both scenes with a manager.
void registerScenes(engine::SceneManager& manager, const GameOptions& options);

// Every way out of the program ends here: the play of the running game scene is saved and
// handed to the store (the caller then waits for the store's writes). False when no game
// scene is running (the title has nothing to save).
bool saveLiveGame(engine::SceneManager& manager);

} // namespace hs

namespace hs {
// The application's version string ("0.1.0"), for Services::appVersion.
const char* applicationVersion();
} // namespace hs
