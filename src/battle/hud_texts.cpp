// The texts the battle HUD writes: chest counter, sold per second, lair clock, floating
// number units.

#include "battle/hud_texts.hpp"

#include "battle/battle_ui_controller.hpp"
#include "data/screen_text.hpp"
#include "data/script_tool.hpp"
#include "platform/format.hpp"

#include <charconv>
#include <string>

namespace hs {

const std::string& hudText(int id) {
    return ScreenText(id, "UIBattleController");
}

std::string hudFormat(int id, std::initializer_list<platform::FormatArg> args) {
    return ScreenFormat(hudText(id), args, "UIBattleController");
}

// Splits the text into pieces, each a literal followed by an argument number, with the trailing
// literal last. "{0} / {1}" gives an empty literal with argument 0, " / " with argument 1, and an
// empty tail. An early return leaves m_bPlain false but m_bParsed true, so an unsuitable text is
// not parsed again on each call.
void PlainComposite::Parse(const std::string& composite) {
    m_Source = composite;
    m_bParsed = true;
    m_bPlain = false;
    m_Pieces.clear();
    Piece piece;
    for (std::size_t i = 0; i < composite.size(); ++i) {
        const char ch = composite[i];
        if (ch == '}')
            return; // a literal brace or a broken text: the general formatter's business
        if (ch != '{') {
            piece.literal += ch;
            continue;
        }
        // Only the exact forms {0} and {1} pass; "{0:00}" fails at the colon. The length test
        // comes first so that the two characters after the brace exist.
        if (i + 2 >= composite.size() || (composite[i + 1] != '0' && composite[i + 1] != '1') ||
            composite[i + 2] != '}')
            return;
        piece.arg = composite[i + 1] - '0';
        m_Pieces.push_back(std::move(piece));
        piece = Piece{};
        i += 2;
    }
    m_Pieces.push_back(std::move(piece));
    m_bPlain = true;
}

std::string PlainComposite::Format(const std::string& composite, std::uint64_t a0, std::uint64_t a1) {
    std::string out;
    FormatInto(out, composite, a0, a1);
    return out;
}

void PlainComposite::FormatInto(std::string& out, const std::string& composite, std::uint64_t a0,
                                std::uint64_t a1) {
    // The pieces are kept between calls and rebuilt only when the text differs from the one last
    // parsed.
    if (!m_bParsed || composite != m_Source)
        Parse(composite);
    if (!m_bPlain) {
        out = ScreenFormat(composite, {a0, a1}, "UIBattleController");
        return;
    }
    out.clear();
    for (const Piece& piece : m_Pieces) {
        out += piece.literal;
        if (piece.arg < 0)
            break;
        // The largest 64-bit value has 20 digits, so the conversion fits the buffer.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, piece.arg == 0 ? a0 : a1).ptr;
        out.append(digits, end);
    }
}

// The offline amount goes out unchanged. Other texts get a unit, which is singular only in English
// and only for exactly "1" or "Bonus 1"; "12" takes the general one.
std::string BattleUIController::DamageText(const std::string& strDamage, bool bOfflineGold) {
    if (bOfflineGold)
        return strDamage;
    const bool singular = ScriptTool::m_iLanguage == ENGLISH && (strDamage == "1" || strDamage == "Bonus 1");
    return strDamage + hudText(singular ? TEXT_CHEST_UNIT_ONE : TEXT_CHEST_UNIT);
}

std::string BattleUIController::DayText(std::int32_t iDay) {
    const std::string& day = hudText(TEXT_DAYS);
    // Looks for "{0" without the closing brace, so a placeholder with a format such as "{0:00}"
    // counts too. A text without one is appended to the number.
    if (day.find("{0") != std::string::npos)
        return hudFormat(TEXT_DAYS, {iDay});
    return std::to_string(iDay) + day;
}

// Drops the fraction: 125.9 becomes 125 and shows as 02:05. Minutes are not wrapped into hours, so
// 6000 shows as 100:00.
std::string BattleUIController::BlackDragonsLairTimerText(float fTimer) {
    // The loop clamps the clock at 0; a negative reading would still show as 00:00.
    const int t = fTimer > 0.0f ? static_cast<int>(fTimer) : 0;
    return platform::Format("{0:00}:{1:00}", t / 60, t % 60);
}

std::string BattleUIController::ChestText(std::uint64_t lChests, std::uint64_t lCapacity) {
    return hudFormat(TEXT_CHESTS, {lChests, lCapacity});
}

bool BattleUIController::ChestCounterFull(std::uint64_t lChests, std::uint64_t lStorageSize) {
    return lChests >= lStorageSize;
}

std::uint64_t BattleUIController::SellPerSecondShown(std::uint64_t lSellPerSecond, float fSell2xTimer,
                                                     float fSell4xTimer) {
    if (fSell2xTimer > 0.0f)
        return lSellPerSecond * 10u;
    if (fSell4xTimer > 0.0f)
        return lSellPerSecond * 50u;
    return lSellPerSecond;
}

// Searches from the top for the highest index with a level of at least 1: levels of 3, 1 and then
// zeros give 1. The result is 0 both when only the first has a level and when none has.
int BattleUIController::BestTransport(const std::array<std::int32_t, MAX_TRANSPORTS>& levels) {
    for (int i = MAX_TRANSPORTS - 1; i >= 0; --i)
        if (levels[static_cast<std::size_t>(i)] >= 1)
            return i;
    return 0;
}

// The order of the tests settles overlapping flags: a pet's critical strike is Critical, and a
// bonus wins over everything. ShowDamage and MoveDamages both choose the pool through this, so a
// number returns to the pool it came from as long as its stored flags are unchanged.
FloatingNumberStyle BattleUIController::StyleOf(bool bCritical, bool bBonus, bool bByPet, bool bOfflineGold) {
    if (bBonus)
        return FloatingNumberStyle::Bonus;
    if (bCritical)
        return FloatingNumberStyle::Critical;
    if (bByPet)
        return FloatingNumberStyle::Pet;
    if (bOfflineGold)
        return FloatingNumberStyle::OfflineGold;
    return FloatingNumberStyle::Normal;
}

} // namespace hs
