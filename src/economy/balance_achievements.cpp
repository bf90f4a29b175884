// BalanceController: the rules that decide when the wealth, treasure, tower and day
// achievements are due, and the fortune leaderboard.

#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"

#include <limits>

namespace hs {

namespace {

using ACH = AchievementController;

// An unsigned sum that wraps comes out smaller than either operand, which is how overflow is
// detected. The maximum plus 2 wraps to 1, so the maximum is returned instead.
std::uint64_t addSaturated(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = a + b;
    return sum < a ? std::numeric_limits<std::uint64_t>::max() : sum;
}

// Fortune thresholds of the wealth achievements, largest first.
struct FortuneAchievement {
    // Inclusive: a fortune equal to the threshold already earns the achievement.
    std::uint64_t threshold;
    AchievementController::ACHIEVEMENT eType;
};
constexpr FortuneAchievement kFortuneAchievements[] = {
    {10'000'000'000'000ULL, ACH::Tycoon}, {1'000'000'000'000ULL, ACH::Trillionaire},
    {100'000'000'000ULL, ACH::Magnate},   {10'000'000'000ULL, ACH::DeepPocket},
    {1'000'000'000ULL, ACH::Billionaire}, {100'000'000ULL, ACH::Millionaire},
};

constexpr std::uint64_t FORTUNE_SCORE_UNIT = 10000;

} // namespace

// The inner sum may already sit at the maximum; adding the tower money then keeps it there instead
// of wrapping to a small fortune.
std::uint64_t BalanceController::GetFortune() const {
    return addSaturated(addSaturated(data.m_lMoney, m_lTotalTreasureMoney), m_lTotalTowerMoney);
}

// Tests the current state from scratch and keeps no record of what was sent, so each call repeats
// every unlock that is due. m_AchievementController must be set before this runs.
void BalanceController::CheckAllAchievement() {
    AchievementController& a = *m_AchievementController;

    if (data.m_iWeaponLevel > 20)
        a.Unlock(ACH::NewWeapon);
    if (data.m_iStorageLevel > 1)
        a.Unlock(ACH::WarehouseExpansion);
    if (data.m_iTransportLevel[1] > 0)
        a.Unlock(ACH::BuyACart);

    const int n = CountOwnedTreasures();
    if (n == SAVE_PROPERTIES) {
        a.Unlock(ACH::TreasureCollector);
        a.Unlock(ACH::TreasureHunter);
    } else if (n > 14) {
        a.Unlock(ACH::TreasureHunter);
    } else if (n >= 1 && n <= 4) {
        a.Unlock(ACH::AssetsPurchased);
    }
    // Separate from the chain above, so larger collections earn these too. A count of 5 to 14
    // matches no branch there and gets only these two; 0 earns nothing.
    if (n >= 5) {
        a.Unlock(ACH::ILikeTreasures);
        a.Unlock(ACH::AssetsPurchased);
    }

    if (data.m_iTowerLevel > 0)
        a.Unlock(ACH::FirstHoardspire);

    // Each rank test stands alone: a better rank also earns every lesser one.
    if (m_iTowerRank == 1)
        a.Unlock(ACH::WorldBestRichman);
    if (m_iTowerRank <= 3)
        a.Unlock(ACH::WorldTop3);
    // Rank 4, for example, earns WorldTop5, WorldTop10 and TowerRanker.
    if (m_iTowerRank <= 5)
        a.Unlock(ACH::WorldTop5);
    if (m_iTowerRank <= 10)
        a.Unlock(ACH::WorldTop10);
    if (m_iTowerRank <= 14)
        a.Unlock(ACH::TowerRanker);

    if (data.m_iScrolls > 0)
        a.Unlock(ACH::GotAScroll);

    if (data.m_iDay > 99999)
        a.Unlock(ACH::Breakthrough100000Days);
    if (data.m_iDay > 9999)
        a.Unlock(ACH::Breakthrough10000Days);
    if (data.m_iDay >= 1000)
        a.Unlock(ACH::Breakthrough1000Days);

    const std::uint64_t fortune = GetFortune();
    // There is no early exit, so lesser thresholds are granted as well: 2,000,000,000 earns
    // Billionaire and Millionaire.
    for (const FortuneAchievement& f : kFortuneAchievements) {
        if (fortune >= f.threshold)
            a.Unlock(f.eType);
    }

    CheckArtCollection(n);
}

// Pass the treasure count if it is known, or -1 to have it counted here. The count is made only at
// tower rank 1, because no other rank can earn the achievement.
void BalanceController::CheckArtCollection(int iTreasureCount) {
    if (iTreasureCount != SAVE_PROPERTIES) {
        if (m_iTowerRank != 1)
            return;
        if (iTreasureCount == -1)
            iTreasureCount = CountOwnedTreasures();
    }
    // The rank is tested again because a full count passed in skips the block above.
    if (iTreasureCount == SAVE_PROPERTIES && data.m_iTransportLevel[8] >= 1 && m_iTowerRank == 1)
        m_AchievementController->Unlock(ACH::ArtsCollector);
}

void BalanceController::ReportFortuneRanking() {
    const std::uint64_t fortune = GetFortune();
    // Below one unit the score would round down to 0, so nothing is reported.
    if (fortune < FORTUNE_SCORE_UNIT)
        return;
    // Whole units only: 25,000 is reported as 2. Even a saturated fortune divided by 10,000 is
    // about 1.8 quadrillion, which fits the signed score.
    m_AchievementController->ReportRanking(ACH::MAXIMUM_FORTUNE,
                                           static_cast<std::int64_t>(fortune / FORTUNE_SCORE_UNIT));
}

void BalanceController::RegisterAchievementConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope("BalanceController");
    c.operation("GetFortune", [this]() { return GetFortune(); });
    c.operation("CheckAllAchievement", [this]() { CheckAllAchievement(); });
    c.operation("CheckArtCollection", [this](int iTreasureCount) { CheckArtCollection(iTreasureCount); });
    c.operation("ReportFortuneRanking", [this]() { ReportFortuneRanking(); });
}

} // namespace hs
