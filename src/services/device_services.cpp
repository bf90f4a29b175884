/*
 * Creates one scene object for the connection and one for the configuration, and returns plain
 * pointers to the components added to them.
 */
#include "services/device_services.hpp"

#include "engine/scene.hpp"
#include "faces/scene_names.hpp"
#include "platform/native_connection.hpp"
#include "services/configuration.hpp"
#include "services/connection.hpp"

#include <utility>

namespace hs {

DeviceServices AddDeviceServices(engine::Scene& scene, std::shared_ptr<platform::NativeConnection> bridge) {
    DeviceServices d;
    // The connection takes over this function's share of the bridge, so the parameter must not be
    // used after this line.
    d.connection = &scene.createObject(names::kConnection).addComponent<Connection>(std::move(bridge));
    d.configuration = &scene.createObject(names::kConfiguration).addComponent<Configuration>();
    return d;
}

} // namespace hs
