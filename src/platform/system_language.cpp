/*
 * Maps each SystemLanguage value to a string literal, so the returned pointer stays valid for the
 * whole run and must not be freed.
 */
#include "platform/system_language.hpp"

namespace hs::platform {

const char* systemLanguageName(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Korean:
        return "Korean";
    case SystemLanguage::Japanese:
        return "Japanese";
    case SystemLanguage::Chinese:
        return "Chinese";
    case SystemLanguage::ChineseSimplified:
        return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
        return "ChineseTraditional";
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::Other:
        return "Other";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Other";
}

} // namespace hs::platform
