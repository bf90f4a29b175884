#pragma once
// MemoryPrefsStore: an in-memory preferences store for tests, benchmarks and headless
// runs, with hooks to damage an entry's tag and to count the writes made per key.

#include "platform/prefs_store.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace hs::platform {

class MemoryPrefsStore : public PrefsStore {
public:
    enum class Kind { Int, Float, String };

    struct Entry {
        std::variant<std::int32_t, float, std::string> value;
        // False once the entry was tampered with: it reads as missing.
        bool trusted = true;
        Kind kind() const { return static_cast<Kind>(value.index()); }
    };

    bool HasKeys() const override { return !m_keys.empty(); }
    void SetKeys(const std::vector<std::string>& keys) override { m_keys = keys; }
    const std::vector<std::string>& keys() const { return m_keys; }

    void SetInt(std::string_view key, std::int32_t value) override { put(key, value); }
    void SetFloat(std::string_view key, float value) override { put(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        // Overwrites in place, so rewriting an entry allocates nothing once it exists.
        auto it = m_entries.find(key);
        if (it != m_entries.end()) {
            if (auto* text = std::get_if<std::string>(&it->second.value)) {
                text->assign(value);
                it->second.trusted = true;
                logWrite(key);
                return;
            }
        }
        put(key, std::string(value));
    }

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override {
        return read<std::int32_t>(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return read<float>(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return read<std::string>(key, std::string(defaultValue));
    }

    bool HasKey(std::string_view key) const override {
        auto it = m_entries.find(key);
        return it != m_entries.end() && it->second.trusted;
    }

    void Flush() override { ++m_flushes; }
    std::string TakeRestoreNotice() override { return std::exchange(restoreNotice, {}); }

    // ---- test helpers ----

    // What the store says it did to a damaged save, as a desktop store would after a restore.
    std::string restoreNotice;

    // Makes the entry's tag fail to verify, as an edit outside the game would.
    void MarkUntrusted(std::string_view key) {
        auto it = m_entries.find(key);
        if (it != m_entries.end())
            it->second.trusted = false;
    }
    // The entry as stored, trusted or not; nullptr when the key was never written.
    const Entry* Find(std::string_view key) const {
        auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    std::size_t EntryCount() const { return m_entries.size(); }

    // Writes per key since the last ClearWriteLog(); the order of all writes is kept too.
    int WriteCount(std::string_view key) const {
        auto it = m_writeCounts.find(key);
        return it == m_writeCounts.end() ? 0 : it->second;
    }
    int TotalWrites() const { return m_totalWrites; }
    const std::vector<std::string>& WrittenKeys() const { return m_writtenKeys; }
    // Turns the per-key log on or off (a benchmark measures the store without it).
    void SetRecordWrites(bool bRecord) { m_recordWrites = bRecord; }
    void ClearWriteLog() {
        m_writeCounts.clear();
        m_writtenKeys.clear();
        m_totalWrites = 0;
    }
    int FlushCount() const { return m_flushes; }
    void Clear() {
        m_entries.clear();
        ClearWriteLog();
    }

private:
    template <class T> void put(std::string_view key, T value) {
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            it = m_entries.emplace(std::string(key), Entry{}).first;
        it->second.value = std::move(value);
        it->second.trusted = true;
        logWrite(key);
    }

    void logWrite(std::string_view key) {
        ++m_totalWrites;
        if (m_recordWrites) {
            auto counted = m_writeCounts.find(key);
            if (counted == m_writeCounts.end())
                m_writeCounts.emplace(std::string(key), 1);
            else
                ++counted->second;
            m_writtenKeys.emplace_back(key);
        }
    }

    // The tag covers the kind, so a value of another kind reads as missing too.
    template <class T> T read(std::string_view key, T defaultValue) const {
        auto it = m_entries.find(key);
        if (it == m_entries.end() || !it->second.trusted)
            return defaultValue;
        if (const T* value = std::get_if<T>(&it->second.value))
            return *value;
        return defaultValue;
    }

    // Looked up by a key's text without making a string; a game's save rewrites a few dozen
    // entries every two game seconds, so a lookup is a hash rather than a walk down a tree.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<std::string> m_keys;
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> m_entries;
    std::map<std::string, int, std::less<>> m_writeCounts;
    std::vector<std::string> m_writtenKeys;
    int m_totalWrites = 0;
    int m_flushes = 0;
    bool m_recordWrites = true;
};

} // namespace hs::platform
