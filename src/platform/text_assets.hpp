#pragma once
// Text resources of the game, loaded by name ("script/weapon", "settings.ini").

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hs::platform {

class TextAssets {
public:
    virtual ~TextAssets() = default;
    // The whole text of the named resource, or nothing when there is no such resource.
    virtual std::optional<std::string> load(std::string_view name) const = 0;
    // A human-readable place of the resource for messages ("/usr/share/hoardspire/script/weapon").
    virtual std::string describe(std::string_view name) const { return std::string(name); }
};

// Resources held in memory, for tests and tools.
class MemoryTextAssets : public TextAssets {
public:
    void put(std::string name, std::string text) { m_texts[std::move(name)] = std::move(text); }
    void erase(std::string_view name) {
        if (auto it = m_texts.find(name); it != m_texts.end())
            m_texts.erase(it);
    }
    std::optional<std::string> load(std::string_view name) const override {
        auto it = m_texts.find(name);
        if (it == m_texts.end())
            return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, std::string, std::less<>> m_texts;
};

// True when a resource name is a plain relative path: segments of letters, digits,
// '_', '-' and '.', separated by '/', none of them empty, "." or "..". File-backed
// assets refuse other names so that a name can never reach outside the asset folder.
bool isSafeAssetName(std::string_view name);

} // namespace hs::platform
