/*
 * Checks a resource name segment by segment and stops at the first one that breaks the rule.
 */
#include "platform/text_assets.hpp"

namespace hs::platform {

bool isSafeAssetName(std::string_view name) {
    if (name.empty())
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        for (char c : segment) {
            const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            c == '_' || c == '-' || c == '.';
            if (!ok)
                return false;
        }
        // The last segment has passed. A name such as "a/" fails earlier, on the empty segment
        // after its slash.
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

} // namespace hs::platform
