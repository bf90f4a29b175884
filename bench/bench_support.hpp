#pragma once
// What the game-scene benchmarks share: a log that keeps quiet and the settings the game
// scene needs (keys of the right shape; the benches read no encrypted files with them).

#include "platform/log.hpp"
#include "platform/settings.hpp"

#include <string_view>

namespace hs::bench {

class QuietLog : public platform::LogSink {
public:
    void write(platform::LogLevel, std::string_view) override {}
};

inline platform::Settings benchSettings() {
    return platform::Settings::parse("script.key = 0123456789abcdefABCDEF0123456789\n"
                                     "store.key.1 = aaaaaaaa\nstore.key.2 = bbbbbbbb\n"
                                     "store.key.3 = cccccccc\nstore.key.4 = dddddddd\n"
                                     "store.key.5 = eeeeeeee\n",
                                     "bench settings");
}

} // namespace hs::bench
