// BalanceController: the numbers of the Hoardspire — heights, deposit and withdrawal
// amounts, the gold held in the tower, the rank, the dive rewards and the cool-time.
//
// Heights and their cost units are recomputed from the level each time instead of being
// accumulated, so a withdrawal always returns exactly what the matching deposit took.

#include "data/script_tables.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "economy/saturating.hpp"
#include "engine/console_registry.hpp"
#include "platform/random.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace hs {

namespace {

using ACH = AchievementController;

// Reward range of c cost units: 80 % to 120 % of the base, the base in float.
void rewardRange(std::int32_t iCostUnit, std::uint64_t perUnit, std::uint64_t& min, std::uint64_t& max) {
    // A cost unit of zero or less counts as none; converting a negative number directly would give
    // a huge unsigned value.
    const std::uint64_t units = iCostUnit > 0 ? static_cast<std::uint64_t>(iCostUnit) : 0;
    const float base = static_cast<float>(units * perUnit);
    // Both ends are cut to whole numbers: a base of 1000 gives 800 to 1200.
    min = static_cast<std::uint64_t>(base * 0.8f);
    max = static_cast<std::uint64_t>(base * 1.2f);
}

// A uniform float from min to max, both ends possible, truncated.
std::uint64_t drawFromRange(platform::Random* random, std::uint64_t min, std::uint64_t max) {
    // Without a random source the reward is the lower end of its range.
    if (!random)
        return min;
    return static_cast<std::uint64_t>(random->Range(static_cast<float>(min), static_cast<float>(max)));
}

// The rank achievements that belong to reaching a rank exactly.
bool rankAchievement(int iRank, AchievementController::ACHIEVEMENT& eType) {
    // Ranks between the listed ones, such as 2 or 4, return false and leave eType untouched.
    switch (iRank) {
    case 1:
        eType = ACH::WorldBestRichman;
        return true;
    case 3:
        eType = ACH::WorldTop3;
        return true;
    case 5:
        eType = ACH::WorldTop5;
        return true;
    case 10:
        eType = ACH::WorldTop10;
        return true;
    case 14:
        eType = ACH::TowerRanker;
        return true;
    default:
        return false;
    }
}

} // namespace

int BalanceController::GetTowerHeightCm(int iLevel) {
    if (iLevel <= 0)
        return 0;
    // The power is taken in double and rounded to float, as the engine's float power does.
    const float power = static_cast<float>(std::pow(static_cast<double>(iLevel), static_cast<double>(2.4f)));
    const double height = static_cast<double>(power) * 1.4;
    // Far above the highest level the height no longer fits; it holds at the top instead.
    if (!(height < 2147483647.0))
        return INT32_MAX;
    // The fraction is cut off. Level 1 gives 1.4, so 1 cm; level 2 gives about 7.39, so 7 cm;
    // level 3 gives about 19.55, so 19 cm.
    return static_cast<int>(height);
}

int BalanceController::GetCurrentTowerHeightCm() const {
    return GetTowerHeightCm(data.m_iTowerLevel);
}

// Turns a height difference back into price units by dividing out the 1.4 of the height formula
// and rounding to the nearest whole number: 6 cm gives 4.29 and so 4 units, 12 cm gives 8.57 and
// so 9.
std::int32_t BalanceController::GetTowerCostUnit(int iHeightDiffCm) {
    return static_cast<std::int32_t>(static_cast<float>(iHeightDiffCm) / 1.4f + 0.5f);
}

// Refreshes the cached differences that the price and reward methods read. It has to run after
// every change of the tower level, or those methods go on answering for the old level.
void BalanceController::CalcTowerHeightDiff() {
    const int level = data.m_iTowerLevel;
    if (level <= 0) {
        // The step from level 0 to level 1 is 1 cm, which makes 1 cost unit, so these constants
        // agree with the formula used below. There is no level to go down to.
        m_iHeightDiffUp = 1;
        m_iHeightDiffDown = 0;
        m_iHeightDiffUpForCalcCost = 1;
        m_iHeightDiffDownForCalcCost = 0;
        return;
    }
    const int height = GetTowerHeightCm(level);
    // The clamped addition keeps the next level from overflowing when the level is at the top of
    // its type.
    m_iHeightDiffUp = GetTowerHeightCm(addClamped(level, 1)) - height;
    // The way down from a level spans the same two heights as the way up to it: at level 2 this is
    // 7 - 1 = 6 cm, just as m_iHeightDiffUp is at level 1. That makes deposit and withdrawal
    // prices match.
    m_iHeightDiffDown = height - GetTowerHeightCm(level - 1);
    m_iHeightDiffUpForCalcCost = GetTowerCostUnit(m_iHeightDiffUp);
    m_iHeightDiffDownForCalcCost = GetTowerCostUnit(m_iHeightDiffDown);
}

std::uint64_t BalanceController::GetCurrentTowerUpCost() const {
    // Negative units are raised to 0 before the conversion to unsigned, which would otherwise make
    // them enormous.
    const auto units = static_cast<std::uint64_t>(std::max(m_iHeightDiffUpForCalcCost, 0));
    return RoundPrice(units * TOWER_GOLD_PER_COST_UNIT);
}

std::uint64_t BalanceController::GetCurrentTowerDownCost() const {
    const auto units = static_cast<std::uint64_t>(std::max(m_iHeightDiffDownForCalcCost, 0));
    return RoundPrice(units * TOWER_GOLD_PER_COST_UNIT);
}

bool BalanceController::TowerGoldDeposit() {
    // The price is read while the cached differences still belong to the level being left. At the
    // highest level, or with too little gold, nothing changes.
    const std::uint64_t amount = GetCurrentTowerUpCost();
    if (data.m_lMoney < amount || data.m_iTowerLevel >= MAX_TOWERLEVEL)
        return false;

    data.m_lMoney -= amount;
    data.m_iTowerLevel += 1;
    CalcTowerHeightDiff();
    SavePlayData(true);
    // Besides the total this refreshes the rank, which the test for rank 1 below depends on.
    CalcTotalTowerMoney();

    if (data.m_iTowerLevel == 1)
        m_AchievementController->Unlock(ACH::FirstHoardspire);
    if (m_iTowerRank == 1)
        CheckArtCollection(-1);

    const int height = GetCurrentTowerHeightCm();
    m_AchievementController->ReportRanking(ACH::HOARDSPIRE_HEIGHT, height);
    SendAnalytics("upgrade_tower", std::to_string(height));
    return true;
}

bool BalanceController::TowerGoldWithdraw() {
    if (data.m_iTowerLevel <= 0)
        return false;

    // The refund has to be credited before the level drops and the differences are recalculated;
    // afterwards the down cost would be that of the level below.
    AddMoneyBounded(GetCurrentTowerDownCost());
    data.m_iTowerLevel -= 1;
    CalcTowerHeightDiff();
    SavePlayData(true);
    CalcTotalTowerMoney();
    return true;
}

// Adds up the price of each level from 1 to the current one, then passes the total on to the
// ranking. At level 2 that is the price of 1 unit plus the price of 4 units.
void BalanceController::CalcTotalTowerMoney() {
    std::uint64_t total = 0;
    int previousHeight = 0;
    for (int i = 1; i <= data.m_iTowerLevel; ++i) {
        // Once the height holds at its top every further level adds nothing; a level near the
        // 32-bit limit would otherwise take billions of steps and wrap the counter.
        if (previousHeight == INT32_MAX)
            break;
        const int height = GetTowerHeightCm(i);
        const auto units = static_cast<std::uint64_t>(std::max(GetTowerCostUnit(height - previousHeight), 0));
        // Each level is rounded on its own, as its deposit was. Rounding the sum of the units
        // instead could give a total that differs from the gold paid in.
        total += RoundPrice(units * TOWER_GOLD_PER_COST_UNIT);
        previousHeight = height;
    }
    m_lTotalTowerMoney = total;
    CalcTowerRanking();
}

// Moves the rank only towards 1. A withdrawal that lowers the total leaves the rank as it stands;
// Awake and the two resets set it back to unranked. Without a rank table, or with an empty one, it
// does not change.
void BalanceController::CalcTowerRanking() {
    if (!m_RankScript)
        return;
    const std::span<const RankInfo> ranks = m_RankScript->m_RankInfo();
    if (ranks.empty())
        return;

    const int old = m_iTowerRank;
    // Every better rank is tested; the last that qualifies (the best) wins.
    for (int r = old - 1; r >= 1; --r) {
        // Rank 1 is row 0. Ranks that have no row in the table are skipped.
        const auto row = static_cast<std::size_t>(r - 1);
        if (row < ranks.size() && m_lTotalTowerMoney >= ranks[row].m_lGold)
            m_iTowerRank = r;
    }

    AchievementController::ACHIEVEMENT eType{};
    // Only the rank finally reached counts: a jump from 11 to 4 passes 10 and 5 but unlocks
    // neither.
    if (m_iTowerRank != old && rankAchievement(m_iTowerRank, eType))
        m_AchievementController->Unlock(eType);
}

void BalanceController::GetTowerRewardCurrentGold(std::uint64_t& min, std::uint64_t& max) const {
    // At level 0 there is no height difference to reckon from, so a fixed range applies;
    // GetTowerRewardGold pays its middle, 50.
    if (data.m_iTowerLevel <= 0) {
        min = 40;
        max = 60;
        return;
    }
    rewardRange(m_iHeightDiffDownForCalcCost, TOWER_REWARD_GOLD_PER_COST_UNIT, min, max);
}

// Uses the units of the current level's own step, like the gold range, but a tower of level 0
// yields no chests.
void BalanceController::GetTowerRewardCurrentChest(std::uint64_t& min, std::uint64_t& max) const {
    if (data.m_iTowerLevel <= 0) {
        min = 0;
        max = 0;
        return;
    }
    rewardRange(m_iHeightDiffDownForCalcCost, TOWER_REWARD_CHEST_PER_COST_UNIT, min, max);
}

// Needs no special case for level 0, because CalcTowerHeightDiff sets the upward difference to 1
// unit there.
void BalanceController::GetTowerRewardNextGold(std::uint64_t& min, std::uint64_t& max) const {
    rewardRange(m_iHeightDiffUpForCalcCost, TOWER_REWARD_GOLD_PER_COST_UNIT, min, max);
}

void BalanceController::GetTowerRewardNextChest(std::uint64_t& min, std::uint64_t& max) const {
    rewardRange(m_iHeightDiffUpForCalcCost, TOWER_REWARD_CHEST_PER_COST_UNIT, min, max);
}

std::uint64_t BalanceController::GetTowerRewardGold() {
    // A fixed amount, returned without using up a random draw.
    if (data.m_iTowerLevel <= 0)
        return 50;
    std::uint64_t min = 0;
    std::uint64_t max = 0;
    GetTowerRewardCurrentGold(min, max);
    return drawFromRange(m_pRandom, min, max);
}

std::uint64_t BalanceController::GetTowerRewardChest() {
    if (data.m_iTowerLevel <= 0)
        return 0;
    std::uint64_t min = 0;
    std::uint64_t max = 0;
    GetTowerRewardCurrentChest(min, max);
    return drawFromRange(m_pRandom, min, max);
}

float BalanceController::GetTowerRateScroll(int iTowerLevel) {
    if (iTowerLevel <= 0)
        return 0.0f;
    // The chance grows by 0.03125 for each tenfold level: 0.05 at level 1, 0.08125 at level 10,
    // 0.1125 at level 100. The test above keeps the logarithm away from zero and negative levels.
    return 0.05f + 0.03125f * std::log10(static_cast<float>(iTowerLevel));
}

float BalanceController::GetTowerRateStone(int iTowerLevel) {
    if (iTowerLevel <= 0)
        return 0.0f;
    // Twice the scroll chance at the same level, for instance 0.1625 at level 10.
    return 0.1f + 0.0625f * std::log10(static_cast<float>(iTowerLevel));
}

BalanceController::TOWER_REWARDS BalanceController::GetTowerRewardForDraw(int iTowerLevel, float x) {
    if (iTowerLevel <= 0)
        return TOWER_REWARD_NONE;
    const float scroll = GetTowerRateScroll(iTowerLevel);
    if (x < scroll)
        return TOWER_REWARD_SCROLL;
    if (x < scroll + GetTowerRateStone(iTowerLevel))
        return TOWER_REWARD_STONE;
    return TOWER_REWARD_CHEST;
}

BalanceController::TOWER_REWARDS BalanceController::GetTowerReward() {
    if (data.m_iTowerLevel <= 0)
        return TOWER_REWARD_NONE;
    // Without a random source x is 1.0, which at level 10 lies well past both bands and so gives
    // chests.
    const float x = m_pRandom ? m_pRandom->Range(0.0f, 1.0f) : 1.0f;
    return GetTowerRewardForDraw(data.m_iTowerLevel, x);
}

bool BalanceController::TowerDivingReset() {
    if (data.m_iStones < TOWER_RESET_STONES)
        return false;
    data.m_iStones -= TOWER_RESET_STONES;
    // Clearing the cool-time and taking the stones go into the same save, so the stored record
    // holds both.
    data.m_fTowerCooltime = 0.0f;
    SavePlayData(true);
    return true;
}

void BalanceController::SetTowerCooltime() {
    // EconomyStep counts this down by 1 for each economy second and stops at 0. The save lets a
    // wait that has begun outlast the session.
    data.m_fTowerCooltime = TOWER_DIVE_COOLTIME;
    SavePlayData(true);
}

void BalanceController::RegisterTowerConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope("BalanceController");
    // The fields may already be offered with the rest of the controller's state.
    auto field = [&](std::string_view name, auto* target) {
        // The lookup needs the full name with its prefix, while the scope object takes the short
        // one.
        if (!console.hasField("BalanceController." + std::string(name)))
            c.field(name, target);
    };
    // The console is handed pointers to the members themselves, so the controller has to stay
    // alive for as long as these fields can be used.
    field("m_iTowerRank", &m_iTowerRank);
    field("m_lTotalTowerMoney", &m_lTotalTowerMoney);
    field("m_iHeightDiffUp", &m_iHeightDiffUp);
    field("m_iHeightDiffDown", &m_iHeightDiffDown);
    field("m_iHeightDiffUpForCalcCost", &m_iHeightDiffUpForCalcCost);
    field("m_iHeightDiffDownForCalcCost", &m_iHeightDiffDownForCalcCost);

    // Ranges print as "min max".
    auto range = [](void (BalanceController::*get)(std::uint64_t&, std::uint64_t&) const,
                    const BalanceController* self) {
        std::uint64_t min = 0;
        std::uint64_t max = 0;
        (self->*get)(min, max);
        return std::to_string(min) + " " + std::to_string(max);
    };
    // These run the real operations: a deposit made from the console takes gold, changes the level
    // and saves. They capture this, so they too depend on the controller staying alive.
    c.operation("TowerGoldDeposit", [this]() { return TowerGoldDeposit(); });
    c.operation("TowerGoldWithdraw", [this]() { return TowerGoldWithdraw(); });
    c.operation("TowerDivingReset", [this]() { return TowerDivingReset(); });
    c.operation("SetTowerCooltime", [this]() { SetTowerCooltime(); });
    c.operation("CalcTowerHeightDiff", [this]() { CalcTowerHeightDiff(); });
    c.operation("CalcTotalTowerMoney", [this]() { CalcTotalTowerMoney(); });
    c.operation("CalcTowerRanking", [this]() { CalcTowerRanking(); });
    c.operation("GetTowerHeightCm", [](int iLevel) { return GetTowerHeightCm(iLevel); });
    c.operation("GetCurrentTowerHeightCm", [this]() { return GetCurrentTowerHeightCm(); });
    c.operation("GetCurrentTowerUpCost", [this]() { return GetCurrentTowerUpCost(); });
    c.operation("GetCurrentTowerDownCost", [this]() { return GetCurrentTowerDownCost(); });
    // The helper is captured by copy because it is local to this function, while the operation is
    // called after the function has returned.
    c.operation("GetTowerRewardCurrentGold",
                [this, range]() { return range(&BalanceController::GetTowerRewardCurrentGold, this); });
    c.operation("GetTowerRewardCurrentChest",
                [this, range]() { return range(&BalanceController::GetTowerRewardCurrentChest, this); });
    c.operation("GetTowerRewardNextGold",
                [this, range]() { return range(&BalanceController::GetTowerRewardNextGold, this); });
    c.operation("GetTowerRewardNextChest",
                [this, range]() { return range(&BalanceController::GetTowerRewardNextChest, this); });
    // Each call makes a new draw once the tower has a level, so repeated calls can give different
    // amounts.
    c.operation("GetTowerRewardGold", [this]() { return GetTowerRewardGold(); });
    c.operation("GetTowerRewardChest", [this]() { return GetTowerRewardChest(); });
    c.operation("GetTowerRateScroll", [](int iTowerLevel) { return GetTowerRateScroll(iTowerLevel); });
    c.operation("GetTowerRateStone", [](int iTowerLevel) { return GetTowerRateStone(iTowerLevel); });
    c.operation("GetTowerReward", [this]() { return GetTowerReward(); });
}

} // namespace hs
