/*
 * Reads and checks the keys the game needs at start, hands them to the script tables and the save
 * store, and builds the title's notice line. installGameKeys() first asks both receivers what they
 * lack, and only then has readGameKeys() go to the settings. A bad setting leaves as a
 * SettingsError that names the settings source.
 */
#include "scene/start_up.hpp"

#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "platform/prefs_store.hpp"

namespace hs {

GameKeys readGameKeys(const platform::Settings& settings) {
    GameKeys keys;
    try {
        keys.scriptKey = platform::validateScriptKey(settings.require("script.key"));
    } catch (const platform::SettingsError& e) {
        const std::string why = e.what();
        // require() names the file and the key already; the key check says only what is wrong.
        if (why.find("script.key") != std::string::npos)
            throw;
        throw platform::SettingsError(settings.sourceName() + ": script.key: " + why);
    }
    try {
        keys.storeKeys = integrityKeysFromSettings(settings);
    } catch (const platform::SettingsError& e) {
        const std::string why = e.what();
        // rfind from position 0 is a starts-with test: a message that already opens with the
        // source name is not given it twice.
        if (why.rfind(settings.sourceName(), 0) == 0)
            throw;
        throw platform::SettingsError(settings.sourceName() + ": " + why);
    }
    return keys;
}

void installGameKeys(const engine::Services& services) {
    const bool needScriptKey = !ScriptTool::HasScriptKey();
    const bool needStoreKeys = services.prefs && !services.prefs->HasKeys();
    if (!needScriptKey && !needStoreKeys)
        return;
    if (!services.settings)
        throw platform::SettingsError("no settings: the script key and the save store's keys are missing");
    // Both keys are read and checked before either is installed, so a bad one throws while nothing
    // has changed yet.
    const GameKeys keys = readGameKeys(*services.settings);
    if (needScriptKey)
        ScriptTool::SetScriptKey(keys.scriptKey);
    if (needStoreKeys)
        services.prefs->SetKeys(keys.storeKeys);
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
    // Notice "Hi" and version "1.2" on Android give "Hi v1.2a"; an empty notice leaves the leading
    // space.
    return notice + " v" + services.appVersion + platformLetter(services);
}

} // namespace hs
