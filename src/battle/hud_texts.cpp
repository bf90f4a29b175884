// The texts the battle HUD writes: chest counter, sold per second, lair clock, floating
// number units.

#include "battle/hud_texts.hpp"

#include "battle/battle_ui_controller.hpp"
#include "data/global_text.hpp"
#include "data/script_tool.hpp"
#include "platform/format.hpp"
#include "platform/log.hpp"

#include <string>

namespace hs {

const std::string& hudText(int id) {
    const auto& texts = GlobalText::Text();
    auto it = texts.find(id);
    if (it != texts.end())
        return it->second;
    // A language without the id (or no text table at all, as in a bare headless run)
    // shows the number without its words rather than stopping the frame.
    static const std::string empty;
    static bool warned = false;
    if (!warned) {
        warned = true;
        platform::log::warning("UIBattleController: the text table has no id " + std::to_string(id) +
                               " in the current language");
    }
    return empty;
}

std::string hudFormat(int id, std::initializer_list<platform::FormatArg> args) {
    const std::string& composite = hudText(id);
    try {
        return platform::formatComposite(composite, args);
    } catch (const platform::FormatError& e) {
        platform::log::warning("UIBattleController: text " + std::to_string(id) + " \"" + composite +
                               "\" is not a usable format: " + e.what());
        return composite;
    }
}

std::string BattleUIController::DamageText(const std::string& strDamage, bool bOfflineGold) {
    if (bOfflineGold)
        return strDamage;
    const bool singular = ScriptTool::m_iLanguage == ENGLISH && (strDamage == "1" || strDamage == "Bonus 1");
    return strDamage + hudText(singular ? TEXT_CHEST_UNIT_ONE : TEXT_CHEST_UNIT);
}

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

int BattleUIController::BestTransport(const std::array<std::int32_t, MAX_TRANSPORTS>& levels) {
    for (int i = MAX_TRANSPORTS - 1; i >= 0; --i)
        if (levels[static_cast<std::size_t>(i)] >= 1)
            return i;
    return 0;
}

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
