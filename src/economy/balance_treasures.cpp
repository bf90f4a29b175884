// BalanceController: buying and selling the 24 treasures.

#include "data/script_tables.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"

#include <algorithm>
#include <string>

namespace hs {

namespace {

bool validTreasure(int i) {
    return i >= 0 && i < SAVE_PROPERTIES;
}

// Null for a missing script, an index outside 0 to 23, or a table too short for the index, which
// lets the getters below fall back to 0.
const PropertyInfo* treasureInfo(const PropertyScript* script, int i) {
    if (!script || !validTreasure(i))
        return nullptr;
    auto rows = script->m_PropertyInfo();
    return static_cast<std::size_t>(i) < rows.size() ? &rows[static_cast<std::size_t>(i)] : nullptr;
}

} // namespace

// A slot of 0 means not owned, and a bad index reads the same way.
std::uint64_t BalanceController::GetTreasureValue(int iTreasureIndex) const {
    return validTreasure(iTreasureIndex) ? data.m_ulTreasures[static_cast<std::size_t>(iTreasureIndex)] : 0;
}

std::uint64_t BalanceController::GetTreasureBuyPrice(int iTreasureIndex) const {
    const PropertyInfo* info = treasureInfo(m_PropertyScript, iTreasureIndex);
    return info ? info->m_lCost : 0;
}

std::uint64_t BalanceController::GetTreasureAddValuePerSecond(int iTreasureIndex) const {
    const PropertyInfo* info = treasureInfo(m_PropertyScript, iTreasureIndex);
    return info ? info->m_lAddedPricePerSecond : 0;
}

int BalanceController::CountOwnedTreasures() const {
    return static_cast<int>(std::count_if(data.m_ulTreasures.begin(), data.m_ulTreasures.end(),
                                          [](std::uint64_t value) { return value != 0; }));
}

bool BalanceController::BuyTreasure(int iTreasureIndex) {
    if (!validTreasure(iTreasureIndex))
        return false;
    std::uint64_t& value = data.m_ulTreasures[static_cast<std::size_t>(iTreasureIndex)];
    // A non-zero slot counts as owned, so a second purchase is refused before gold is touched.
    if (value != 0)
        return false;
    std::uint64_t price = GetTreasureBuyPrice(iTreasureIndex);
    // A price of 0 (no table row) would leave the treasure looking unowned after paying.
    if (price == 0 || data.m_lMoney < price)
        return false;

    // Cannot wrap below zero, as the check above has already refused a price larger than the gold
    // held.
    data.m_lMoney -= price;
    // The price paid doubles as the ownership mark, so it must be stored before the save and the
    // count below.
    value = price;
    SavePlayData(true);

    // The count includes this purchase: with 4 owned, buying another gives 5 and matches that
    // step. Selling below a step and buying back matches it again.
    const int owned = CountOwnedTreasures();
    if (owned == 1)
        m_AchievementController->Unlock(AchievementController::AssetsPurchased);
    else if (owned == 5)
        m_AchievementController->Unlock(AchievementController::ILikeTreasures);
    else if (owned == 15)
        m_AchievementController->Unlock(AchievementController::TreasureHunter);
    if (owned == SAVE_PROPERTIES) {
        m_AchievementController->Unlock(AchievementController::TreasureCollector);
        CheckArtCollection(SAVE_PROPERTIES);
    }

    SendAnalytics("buy_treasure", std::to_string(iTreasureIndex));
    return true;
}

bool BalanceController::SellTreasure(int iTreasureIndex) {
    if (!validTreasure(iTreasureIndex))
        return false;
    std::uint64_t& value = data.m_ulTreasures[static_cast<std::size_t>(iTreasureIndex)];
    if (value == 0)
        return false;

    // Pay out first: value refers to the slot itself, so clearing it earlier would add 0 gold.
    AddMoneyBounded(value);
    value = 0;
    // Saving waits until the gold is added and the slot emptied, so both changes go into the same
    // save.
    SavePlayData(true);
    SendAnalytics("sell_treasure", std::to_string(iTreasureIndex));
    return true;
}

} // namespace hs
