#include "scene/start_up.hpp"

#include "platform/log.hpp"

namespace hs {

void installPrefsKeys(const engine::Services& services) {
    if (!services.prefs || services.prefs->HasKeys())
        return;
    if (!services.settings) {
        platform::log::error("no settings: the preference store's integrity keys cannot be installed");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "store.key." + std::to_string(i);
        auto v = services.settings->get(name);
        if (!v || v->empty()) {
            platform::log::error("settings: " + name +
                                 " is missing; the preference store's keys are not installed");
            return;
        }
        keys.push_back(*v);
    }
    services.prefs->SetKeys(keys);
}

const char* platformLetter(const engine::Services& services) {
    const auto p = services.device ? services.device->platform() : engine::RuntimePlatform::Desktop;
    switch (p) {
    case engine::RuntimePlatform::IPhone:
        return "i";
    case engine::RuntimePlatform::Android:
        return "a";
    default:
        return "t";
    }
}

std::string titleNoticeText(const engine::Services& services) {
    std::string notice;
    if (services.settings)
        if (auto v = services.settings->get("title.notice"))
            notice = *v;
    return notice + " v" + services.appVersion + platformLetter(services);
}

} // namespace hs
