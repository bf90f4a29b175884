// BalanceController: the per-frame update, the whole-second economy step and the four
// reward entry points.

#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "faces/faces.hpp"

#include <algorithm>

namespace hs {

namespace {

// Treasure values and chest counts have no game limit; they stop at the top of the
// 64-bit range rather than wrapping back to "not owned" or to an empty storage.
std::uint64_t addSaturated(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

std::int32_t addBounded(std::int32_t value, int amount, std::int32_t limit) {
    std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    sum = std::min<std::int64_t>(sum, limit);
    return static_cast<std::int32_t>(std::max<std::int64_t>(sum, INT32_MIN));
}

} // namespace

void BalanceController::Update(float fDeltaTime) {
    m_bMoneyChanged = false;

    // Play clock: without a reading, retry every ten seconds while connected (no credit
    // for the time away is given on this path).
    if (m_lStartTick <= 0) {
        m_fInternetRetryTimer += fDeltaTime;
        if (m_fInternetRetryTimer > 10.0f && m_Connection->IsConnected()) {
            m_lStartTick = GetDeviceTicks();
            m_fPlayTime = 0.0f;
            m_fInternetRetryTimer = 0.0f;
        }
    } else {
        m_fPlayTime += fDeltaTime;
    }

    m_fGoldChestTimer += fDeltaTime;

    m_fSellTimer += fDeltaTime;
    if (!(m_fSellTimer > 1.0f))
        return;
    // One step per frame at most; a long frame is worked off over the next frames.
    m_fSellTimer -= 1.0f;
    EconomyStep();
}

void BalanceController::EconomyStep() {
    std::uint64_t amount = data.m_lSellPerSecond;
    if (data.m_fSkillTimer[SKILL_SELL_2X - 1] > 0.0f)
        amount *= SKILL_SELL_RATE_2X;
    else if (data.m_fSkillTimer[SKILL_SELL_4X - 1] > 0.0f)
        amount *= SKILL_SELL_RATE_4X;

    if (amount > 0) {
        if (data.m_lChests >= amount) {
            data.m_lChests -= amount;
            AddMoneyBounded(amount);
            m_lLastSellPerSecond = amount;
        } else if (data.m_lChests > 0) {
            AddMoneyBounded(data.m_lChests);
            m_lLastSellPerSecond = data.m_lChests;
            data.m_lChests = 0;
        } else {
            m_lLastSellPerSecond = 0;
        }
        m_BattleController->ShowSellChest(m_lLastSellPerSecond);
    }

    m_lTotalTreasureMoney = 0;
    for (int i = 0; i < SAVE_PROPERTIES; ++i) {
        std::uint64_t& value = data.m_ulTreasures[static_cast<std::size_t>(i)];
        if (value == 0)
            continue;
        value = addSaturated(value, GetTreasureAddValuePerSecond(i));
        m_lTotalTreasureMoney = addSaturated(m_lTotalTreasureMoney, value);
    }

    if (data.m_fTowerCooltime > 0.0f)
        data.m_fTowerCooltime = std::max(data.m_fTowerCooltime - 1.0f, 0.0f);

    if (data.m_fBDTimeLeft > 0.0f) {
        data.m_fBDTimeLeft = std::max(data.m_fBDTimeLeft - 1.0f, 0.0f);
        if (data.m_fBDTimeLeft == 0.0f)
            RefreshPotionList();
    }

    MoveSkill(1.0f);

    for (float& timer : m_fAdsTimer)
        if (timer > 0.0f)
            timer = std::max(timer - 1.0f, 0.0f);

    m_bMoneyChanged = true;

    m_fDeferredSaveTimer -= 1.0f;
    if (m_fDeferredSaveTimer <= 0.0f)
        SavePlayData(true);
}

void BalanceController::AddMoneyBounded(std::uint64_t lAmount) {
    if (data.m_lMoney >= MAX_MONEY || lAmount >= MAX_MONEY - data.m_lMoney)
        data.m_lMoney = MAX_MONEY;
    else
        data.m_lMoney += lAmount;
}

void BalanceController::AddReward(std::uint64_t lReward, bool bIgnoreSkill) {
    if (bIgnoreSkill || data.m_fSkillTimer[SKILL_DROP_2X - 1] > 0.0f ||
        data.m_fSkillTimer[SKILL_DROP_4X - 1] > 0.0f) {
        data.m_lChests = addSaturated(data.m_lChests, lReward);
        return;
    }
    std::uint64_t capacity = addSaturated(GetCurrentStorageSize(), m_lStorageBonus);
    if (data.m_lChests >= capacity)
        return;
    data.m_lChests = std::min(addSaturated(data.m_lChests, lReward), capacity);
}

void BalanceController::AddRewardGold(std::uint64_t lReward) {
    AddMoneyBounded(lReward);
}

void BalanceController::AddRewardStone(int iReward) {
    data.m_iStones = addBounded(data.m_iStones, iReward, MAX_STONES);
    SavePlayData(true);
}

void BalanceController::AddRewardScroll(int iReward) {
    data.m_iScrolls = addBounded(data.m_iScrolls, iReward, MAX_SCROLLS);
    SavePlayData(true);
    if (data.m_iScrolls == 1)
        m_AchievementController->Unlock(AchievementController::GotAScroll);
}

} // namespace hs
