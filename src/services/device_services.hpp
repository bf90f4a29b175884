#pragma once
// Builds the game scene's device objects: the connection watcher and the screen configuration.

#include <memory>

namespace hs {

namespace engine {
class Scene;
}
namespace platform {
class NativeConnection;
}

class Configuration;
class Connection;

struct DeviceServices {
    Connection* connection = nullptr;
    Configuration* configuration = nullptr;
};

// "Connection" on the given bridge (nullptr: the device has none) and "Configuration".
DeviceServices AddDeviceServices(engine::Scene& scene, std::shared_ptr<platform::NativeConnection> bridge);

} // namespace hs
