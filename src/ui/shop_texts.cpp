/*
 * Looks up and formats the shop's texts, giving the same screen name with each request; shopFormat
 * fetches the composite by id and leaves the formatting to shopFormatText.
 */
#include "ui/shop_texts.hpp"

#include "data/screen_text.hpp"

namespace hs {

namespace {
constexpr const char* kScreen = "shop lists";
}

const std::string& shopText(int id) {
    return ScreenText(id, kScreen);
}

std::string shopFormatText(const std::string& composite, std::initializer_list<platform::FormatArg> args) {
    return ScreenFormat(composite, args, kScreen);
}

std::string shopFormat(int id, std::initializer_list<platform::FormatArg> args) {
    return shopFormatText(shopText(id), args);
}

} // namespace hs
