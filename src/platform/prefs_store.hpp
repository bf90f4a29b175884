#pragma once
// The tamper-evident key/value preferences store the game saves its record into.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hs::platform {

// Values are 32-bit ints, floats and strings. Every entry carries an integrity tag;
// a get returns the default when the key is missing or its tag does not verify.
// Writes are buffered until Flush(), which saves them in one step: all of them reach the
// disk or none do. A store may finish that write after Flush() returns (off the frame's
// thread), but always before it is destroyed.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // The integrity keys (the game gives five, eight ASCII characters each) are given once
    // at start, before any value is read or written.
    virtual bool HasKeys() const = 0;
    virtual void SetKeys(const std::vector<std::string>& keys) = 0;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;

    // True when an entry exists under the key with a tag that verifies.
    virtual bool HasKey(std::string_view key) const = 0;

    virtual void Flush() = 0;
    // Blocks until everything flushed is durable; false when a write failed. A store that
    // writes at Flush() has nothing to wait for.
    virtual bool WaitForWrites() { return true; }

    // What the store had to do to give back a game it can trust (a damaged save set aside,
    // an earlier copy restored), said once for the player; empty when nothing happened.
    virtual std::string TakeRestoreNotice() { return {}; }
};

} // namespace hs::platform
