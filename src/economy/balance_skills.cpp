// BalanceController: the four timed skills, the lair entry and the three pets.

#include "data/script_tables.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "economy/saturating.hpp"
#include "faces/faces.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace hs {

namespace {

// Runs the timed skills, the lair entry, the pet upgrades and the sale of chests by pets, all on
// the shared game record. SetSkill and EnterBlackDragonsLair pay through the same helper, in
// stones or scrolls, while UpgradePet takes stones only. A skill's timer is set by SetSkill and
// counted down by MoveSkill, which EconomyStep calls once per economy second. Purchases are saved
// at once; SellByPet leaves its result to a later save.
bool isTimedSkill(int e) {
    // The timed skills must keep consecutive numbers from 1 upwards, because skill e uses timer
    // slot e - 1 and MoveSkill walks this same range.
    return e >= SKILL_DROP_2X && e <= SKILL_SELL_4X;
}
bool isDropSkill(int e) {
    return e == SKILL_DROP_2X || e == SKILL_DROP_4X;
}

// The table row is the skill number itself, without the minus one of the timers. No table, a
// negative number or a number past the last row gives null, which the payment helper treats as a
// refusal.
const SkillInfo* skillInfo(const SkillScript* script, int e) {
    if (!script || e < 0)
        return nullptr;
    auto rows = script->m_SkillInfo();
    return static_cast<std::size_t>(e) < rows.size() ? &rows[static_cast<std::size_t>(e)] : nullptr;
}

// Pets 0, 1 and 2 come free once the adventure has gone past these days.
constexpr std::array<int, 3> kFreePetDay{10000, 30000, 50000};
// Must not exceed the number of entries in kFreePetDay, since UpgradePet checks its index against
// this and then reads that array.
constexpr int kPetsInPlay = 3;

} // namespace

// The 2X and 4X forms of a kind shut each other out, and a running skill cannot be renewed. A drop
// skill and a sell skill may run side by side.
bool BalanceController::CheckSkillUse(SKILLS eIndex) const {
    const auto& timer = data.m_fSkillTimer;
    if (isDropSkill(eIndex))
        return !(timer[SKILL_DROP_2X - 1] > 0.0f || timer[SKILL_DROP_4X - 1] > 0.0f);
    if (eIndex == SKILL_SELL_2X || eIndex == SKILL_SELL_4X)
        return !(timer[SKILL_SELL_2X - 1] > 0.0f || timer[SKILL_SELL_4X - 1] > 0.0f);
    return true;
}

// Pays a skill-table price: stones first, scrolls when the stones do not reach.
static bool payWithStonesOrScrolls(GameSaveData& data, const SkillInfo* info) {
    if (!info)
        return false;
    // A cost below 1 means this currency is not accepted. The two are not mixed: for a price of 10
    // stones or 3 scrolls, a player with 8 stones and 5 scrolls pays 3 scrolls and keeps the
    // stones.
    if (info->m_iCostStone >= 1 && data.m_iStones >= info->m_iCostStone) {
        data.m_iStones -= info->m_iCostStone;
        return true;
    }
    if (info->m_iCostScroll >= 1 && data.m_iScrolls >= info->m_iCostScroll) {
        data.m_iScrolls -= info->m_iCostScroll;
        return true;
    }
    return false;
}

void BalanceController::SetSkill(SKILLS eIndex) {
    // Only the four timed skills have a timer; the lair entry is EnterBlackDragonsLair.
    if (!isTimedSkill(eIndex) || !CheckSkillUse(eIndex))
        return;
    // Payment comes after the other checks because it already takes the currency when it succeeds.
    if (!payWithStonesOrScrolls(data, skillInfo(m_SkillScript, eIndex)))
        return;

    data.m_fSkillTimer[static_cast<std::size_t>(eIndex - 1)] = SKILL_DURATION;
    m_bSkillChanged = true;
    m_SoundController->PlayEventBGM(SKILL);

    SavePlayData(true);

    m_AchievementController->Unlock(AchievementController::UseASkill);
    m_AchievementController->IncreaseStep(AchievementController::NewbieMagician);
    m_AchievementController->IncreaseStep(AchievementController::Magician);
    m_AchievementController->IncreaseStep(AchievementController::GreatMagician);
    SendAnalytics("use_skill", std::to_string(static_cast<int>(eIndex)));
}

void BalanceController::MoveSkill(float fDTime) {
    // Cleared at every step, so a change set by SetSkill or by an expiry stands until the next
    // step.
    m_bSkillChanged = false;
    bool ended = false;
    // Drop time runs only while the hero fights.
    const bool heroMoving = m_PlayerController->IsMoving();
    for (int e = SKILL_DROP_2X; e <= SKILL_SELL_4X; ++e) {
        if (isDropSkill(e) && heroMoving)
            continue;
        float& timer = data.m_fSkillTimer[static_cast<std::size_t>(e - 1)];
        if (timer > 0.0f) {
            timer -= fDTime;
            if (timer <= 0.0f) {
                // The overshoot is dropped: 0.5 left with a step of 1.0 gives -0.5 and is stored
                // as 0.
                timer = 0.0f;
                m_bSkillChanged = true;
                ended = true;
            }
        }
    }
    if (!ended)
        return;
    bool anyRunning = std::any_of(data.m_fSkillTimer.begin(), data.m_fSkillTimer.end(),
                                  [](float timer) { return timer > 0.0f; });
    // The skills share one SKILL sound, so it stops only when the last running timer has ended.
    if (!anyRunning)
        m_SoundController->StopSound(SKILL);
}

bool BalanceController::EnterBlackDragonsLair() {
    // The exact comparison works because EconomyStep clamps the countdown to exactly 0.
    if (data.m_fBDTimeLeft == 0.0f) {
        data.m_fBDTimeLeft = BLACKDRAGON_COOLTIME;
        SavePlayData(true);
        return true;
    }
    // A paid entry leaves the free entry's cool-down running.
    if (!payWithStonesOrScrolls(data, skillInfo(m_SkillScript, SKILL_ENTER_BLACKDRAGONSLAIR)))
        return false;
    SavePlayData(true);
    return true;
}

void BalanceController::UpgradePet(int iIndex) {
    if (iIndex < 0 || iIndex >= kPetsInPlay)
        return;
    std::int32_t& level = data.m_iPetLevel[static_cast<std::size_t>(iIndex)];
    if (level >= MAX_PET_LEVEL)
        return;

    // The day test is strict: pet 0 still costs stones on day 10000 and is free on day 10001. Only
    // the first level can be free, and it needs no table row.
    const bool free = level == 0 && data.m_iDay > kFreePetDay[static_cast<std::size_t>(iIndex)];
    if (!free) {
        const PetInfo* info = nullptr;
        if (m_PetScript) {
            auto rows = m_PetScript->m_PetInfo();
            if (static_cast<std::size_t>(iIndex) < rows.size())
                info = &rows[static_cast<std::size_t>(iIndex)];
        }
        if (!info || info->m_iCostStone < 1)
            return;
        // Each level already held adds 100 stones: a table cost of 300 at level 4 gives 300 + 400
        // = 700. The sum is taken in 64 bits so that it cannot overflow.
        std::int64_t price =
            static_cast<std::int64_t>(info->m_iCostStone) + 100 * static_cast<std::int64_t>(level);
        if (data.m_iStones < price)
            return;
        data.m_iStones = addClamped(data.m_iStones, -price);
    }

    level = std::min(level + 1, MAX_PET_LEVEL);
    if (level == 1)
        m_SoundController->PlaySound(GOOD);

    SavePlayData(true);
    m_PetController->SetPets();
    SendAnalytics("upgrade_pet", std::to_string(iIndex));
}

std::uint64_t BalanceController::SellByPet(float fBonusRate) {
    float product = static_cast<float>(data.m_lSellPerSecond) * fBonusRate;
    std::uint64_t amount = 0;
    // A product that is negative or not a number leaves the amount at 0. One at or beyond 2^64
    // becomes the maximum, since converting it would be undefined.
    if (product > 0.0f)
        amount = product >= 1.8446744e19f ? UINT64_MAX : static_cast<std::uint64_t>(product);
    if (amount == 0)
        return 0;
    if (data.m_lChests >= amount) {
        data.m_lChests -= amount;
        AddMoneyBounded(amount);
        return amount;
    }
    if (data.m_lChests == 0)
        return 0;
    // Too few chests are sold out completely: a rate of 50 with bonus 1.5 asks for 75, but 60
    // chests bring 60 gold and the return value 60.
    std::uint64_t sold = data.m_lChests;
    AddMoneyBounded(sold);
    data.m_lChests = 0;
    return sold;
}

} // namespace hs
