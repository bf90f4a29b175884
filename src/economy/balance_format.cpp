// BalanceController: the texts of gold amounts, prices and tower heights.

#include "data/global_text.hpp"
#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "platform/format.hpp"

#include <array>
#include <charconv>
#include <string>
#include <unordered_map>

namespace hs {

namespace {

constexpr int kTextTrillions = 5; // 10^12 group of the myriad languages
constexpr int kTextHundredMillions = 6;
constexpr int kTextTenThousands = 7;
constexpr int kTextShortPrice = 8;

constexpr std::uint64_t k10e4 = 10'000ULL;
constexpr std::uint64_t k10e8 = 100'000'000ULL;
constexpr std::uint64_t k10e12 = 1'000'000'000'000ULL;

// A unit text of the current language. A missing id, or one the formatter cannot apply,
// falls back to the bare number: a label with digits beats a screen that stops drawing.
template <class... A> std::string unitText(int id, const A&... args) {
    const auto& texts = GlobalText::Text();
    auto it = texts.find(id);
    if (it != texts.end()) {
        try {
            return platform::Format(it->second, args...);
        } catch (const platform::FormatError&) {
        }
    }
    return platform::Format("{0}", args...);
}

bool isEnglish() {
    return ScriptTool::m_iLanguage == ENGLISH;
}

// The digits in threes with commas ("1,234,567"), as "{0:n0}" writes a whole number. Written
// here without the formatter: the gold label and the tower show one every game second.
std::string groupedDigits(std::uint64_t lNumber) {
    std::array<char, 20> digits{};
    const auto length = static_cast<std::size_t>(
        std::to_chars(digits.data(), digits.data() + digits.size(), lNumber).ptr - digits.data());
    std::string text;
    text.reserve(length + length / 3);
    for (std::size_t k = 0; k < length; ++k) {
        if (k > 0 && (length - k) % 3 == 0)
            text += ',';
        text += digits[k];
    }
    return text;
}

} // namespace

std::string BalanceController::MakeNumberUnit(std::uint64_t lNumber) {
    if (lNumber == 0)
        return "0";
    if (isEnglish())
        return groupedDigits(lNumber);

    std::string text;
    if (lNumber >= k10e12)
        text += unitText(kTextTrillions, lNumber / k10e12);
    if (lNumber >= k10e8 && lNumber % k10e12 >= k10e8)
        text += unitText(kTextHundredMillions, (lNumber % k10e12) / k10e8);
    if (lNumber >= k10e4 && lNumber % k10e8 >= k10e4)
        text += unitText(kTextTenThousands, (lNumber % k10e8) / k10e4);
    if (lNumber % k10e4 != 0)
        text += platform::Format("{0}", lNumber % k10e4);
    return text;
}

std::string BalanceController::MakeNumberShort(std::uint64_t lNumber) {
    if (lNumber < 100000)
        return platform::Format("{0}", lNumber);
    if (isEnglish())
        return unitText(kTextShortPrice, lNumber / 1000);
    return unitText(kTextShortPrice, lNumber / k10e4, (lNumber / 1000) % 10);
}

std::string BalanceController::MakeMeterUnit(int iLength) {
    if (iLength == 0)
        return "0cm";
    const float cm = static_cast<float>(iLength);
    if (iLength > 100'000'000)
        return platform::Format("{0:0}km", cm / 100000.0f);
    if (iLength > 1'000'000)
        return platform::Format("{0:0.0}km", cm / 100000.0f);
    if (iLength > 100'000)
        return platform::Format("{0:0.00}km", cm / 100000.0f);
    if (iLength > 10'000)
        return platform::Format("{0:0}m", cm / 100.0f);
    if (iLength > 1000)
        return platform::Format("{0:0.0}m", cm / 100.0f);
    if (iLength > 100)
        return platform::Format("{0:0.00}m", cm / 100.0f);
    return platform::Format("{0:0}cm", iLength);
}

} // namespace hs
