#pragma once
// A log sink for tests that keeps every line it is given.

#include "platform/log.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace hs::test {

class RecordingSink : public platform::LogSink {
public:
    void write(platform::LogLevel, std::string_view message) override { lines.emplace_back(message); }
    // Every line, each followed by a line feed.
    std::string all() const {
        std::string s;
        for (const auto& l : lines)
            s += l + "\n";
        return s;
    }
    std::vector<std::string> lines;
};

} // namespace hs::test
