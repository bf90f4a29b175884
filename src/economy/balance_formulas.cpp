// BalanceController: damage, the critical roll, transport rates, storage size, every
// upgrade price and the three upgrade purchases.

#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "economy/saturating.hpp"
#include "faces/faces.hpp"
#include "platform/random.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace hs {

namespace {

using BC = BalanceController;

// Guards every use of a type as an array index below. A negative type cast to size_t would
// otherwise become a huge index.
bool validTransportType(int iType) {
    return iType >= 0 && iType < SAVE_TRANSPORTS;
}

// A float amount as unsigned 64 bits: truncated, never wrapped (NaN and negatives give 0,
// anything beyond 64 bits the largest value).
std::uint64_t floatToUnsigned(float value) {
    // Written as a negated comparison because every comparison with NaN is false; value <= 0 would
    // let NaN through to the cast.
    if (!(value > 0.0f))
        return 0;
    // The literal rounds to 2^64 in float, the first value that no longer fits. Casting it or
    // anything larger would be undefined behaviour.
    if (value >= 1.8446744e19f)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(value);
}

} // namespace

// Prices up to and including 100000 stay exact: 123456 becomes 123000, while 99999 is untouched.
std::uint64_t BalanceController::RoundPrice(std::uint64_t price) {
    return price > 100000 ? price - price % 1000 : price;
}

// ---- weapon ----

std::uint64_t BalanceController::GetWeaponDamage(int iWeaponLevel) const {
    // 64-bit so a very high level keeps growing instead of wrapping to a negative damage.
    std::int64_t level = iWeaponLevel;
    // One of level and level + 19 is even, so the halving is exact. Level 10 gives 10 * 29 / 2 =
    // 145, then 65.25 and a damage of 65; level 0 is lifted to the minimum of 1.
    std::int64_t t = (level * (level + 19)) / 2;
    float damage = std::max(1.0f, static_cast<float>(t) * 0.45f);
    return floatToUnsigned(damage);
}

// Rolls the damage of one hit: the level's base damage, a random spread of about a tenth either
// way, then the multiplier of a running drop skill. Without a random source the base is used as it
// is.
std::uint64_t BalanceController::GetCurrentWeaponDamage() {
    // The cap leaves room in the signed 64-bit value for adding the spread.
    auto base = static_cast<std::int64_t>(
        std::min<std::uint64_t>(GetWeaponDamage(data.m_iWeaponLevel), INT64_MAX / 64));
    // At least 1, so weak weapons vary too, and at most INT32_MAX - 1, so that spread + 1 below
    // still fits an int. A base of 65 gives 6 and the bounds -6 and 7.
    std::int64_t spread = std::clamp<std::int64_t>(base / 10, 1, INT32_MAX - 1);
    std::int64_t d = base;
    if (m_pRandom)
        d += m_pRandom->Range(static_cast<int>(-spread), static_cast<int>(spread) + 1);

    const std::int64_t petBonus = data.m_iPetLevel[2];
    // Only one multiplier applies, and the first timer wins if both run. The pet level is added to
    // the factor, not to the damage: 65 with pet level 3 becomes 65 * 13 = 845. With no skill
    // running the pet adds nothing.
    if (data.m_fSkillTimer[SKILL_DROP_2X - 1] > 0.0f)
        d = mulClamped64(d, SKILL_DROP_RATE_2X + petBonus);
    else if (data.m_fSkillTimer[SKILL_DROP_4X - 1] > 0.0f)
        d = mulClamped64(d, SKILL_DROP_RATE_4X + petBonus);
    return d > 0 ? static_cast<std::uint64_t>(d) : 0;
}

std::uint64_t BalanceController::GetWeaponUpgradeCost(int iWeaponLevel) const {
    // L^2.5 as the nearest single-precision value: the double power rounded once to float.
    // The C library's powf may be a unit in the last place off (58^5 at level 3364 lies
    // exactly between two floats and powf rounds it up), which shows as a price 1000 gold
    // too high at such levels.
    const float power = static_cast<float>(std::pow(static_cast<double>(iWeaponLevel), 2.5));
    // Level 50 gives about 17677.67 for the power, 176777 after rounding and a price of 176000.
    const float p = power * 10.0f;
    // Nearest integer, halves to even (the default rounding mode).
    return RoundPrice(floatToUnsigned(std::nearbyint(p)));
}

std::uint64_t BalanceController::GetCurrentWeaponUpgradeCost() const {
    return GetWeaponUpgradeCost(data.m_iWeaponLevel);
}

std::string BalanceController::GetWeaponUpgradeCostShort(int iWeaponLevel) const {
    return MakeNumberShort(GetWeaponUpgradeCost(iWeaponLevel));
}

// Buys one level. The caller names the level it believes is current, so a stale or repeated
// request is refused without charge. INT32_MAX is refused because adding 1 would overflow.
bool BalanceController::UpgradeWeapon(int iWeaponLevel) {
    if (iWeaponLevel != data.m_iWeaponLevel || iWeaponLevel == INT32_MAX)
        return false;
    std::uint64_t price = GetWeaponUpgradeCost(iWeaponLevel);
    if (data.m_lMoney < price)
        return false;

    data.m_lMoney -= price;
    data.m_iWeaponLevel += 1;
    const int newLevel = data.m_iWeaponLevel;
    // True at levels 21, 41, 61 and so on; level 21 selects weapon model 1.
    const bool newModel = (newLevel - 1) % 20 == 0;
    if (newModel)
        m_PlayerController->SetWeapon(std::max(0, newLevel - 1) / 20);

    // Saved once gold and level have both changed, so a save never sees the payment without the
    // upgrade.
    SavePlayData(true);

    m_AchievementController->ReportRanking(AchievementController::WEAPON_LEVEL, newLevel);
    if (newLevel == 21)
        m_AchievementController->Unlock(AchievementController::NewWeapon);
    if (newModel)
        SendAnalytics("upgrade_weapon", std::to_string(iWeaponLevel));
    return true;
}

// A draw equal to the rate counts as critical; without a random source no hit is.
bool BalanceController::CalcCritical() {
    return m_pRandom && m_pRandom->value() <= m_fCriticalRate;
}

// ---- transport ----

std::uint64_t BalanceController::GetTransportPerSecond(int iType, int iTransportLevel) const {
    if (!validTransportType(iType) || iTransportLevel <= 0)
        return 0; // not owned (a negative stored level sells nothing either)
    return static_cast<std::uint64_t>(iTransportLevel) *
           static_cast<std::uint64_t>(m_iTransportPerSecond[static_cast<std::size_t>(iType)]);
}

std::uint64_t BalanceController::GetCurrentTransportPerSecond(int iType) const {
    // Checked here as well because the level array is indexed before GetTransportPerSecond can
    // test the type.
    if (!validTransportType(iType))
        return 0;
    return GetTransportPerSecond(iType, data.m_iTransportLevel[static_cast<std::size_t>(iType)]);
}

std::uint64_t BalanceController::GetCurrentTransportPerSecond() const {
    std::uint64_t total = 0;
    for (int type = 0; type < SAVE_TRANSPORTS; ++type)
        total += GetCurrentTransportPerSecond(type);
    return total;
}

float BalanceController::GetCurrentTransportTouchBonus() const {
    float bonus = 0.0f;
    for (std::int32_t level : data.m_iTransportLevel) {
        // Stops at the first transport not owned, so later ones add nothing: levels 80, 40, 0, 90
        // give 0.02 + 0.01 = 0.03.
        if (level == 0)
            break;
        if (level >= 80)
            bonus += 0.02f;
        else if (level >= 40)
            bonus += 0.01f;
    }
    return bonus;
}

std::uint64_t BalanceController::GetTransportUpgradeCost(int iType, int iTransportLevel) const {
    // With b as a tenth of the income at that level, the price is 10 * b * (b + 9). Type 0 at
    // level 1 earns 20, so b is 2 and the price 20 * 11 = 220. The clamped product stops at the
    // limit instead of wrapping to a low price.
    std::uint64_t b = GetTransportPerSecond(iType, iTransportLevel) / 10;
    return RoundPrice(mulClamped(10 * b, b + 9));
}

std::uint64_t BalanceController::GetCurrentTransportUpgradeCost(int iType) const {
    if (!validTransportType(iType))
        return 0;
    // Transport prices belong to the level being bought, hence the + 1; a transport at level 0
    // would otherwise cost nothing.
    return GetTransportUpgradeCost(iType,
                                   addClamped(data.m_iTransportLevel[static_cast<std::size_t>(iType)], 1));
}

std::string BalanceController::GetCurrentTransportUpgradeCostShort(int iType) const {
    return MakeNumberShort(GetCurrentTransportUpgradeCost(iType));
}

bool BalanceController::UpgradeTransport(int iType, int iTransportLevel) {
    if (!validTransportType(iType))
        return false;
    // A reference into the record: raising level below changes the stored data, while
    // iTransportLevel keeps the old level for the analytics text.
    std::int32_t& level = data.m_iTransportLevel[static_cast<std::size_t>(iType)];
    if (iTransportLevel != level)
        return false;
    std::uint64_t price = GetCurrentTransportUpgradeCost(iType);
    if (data.m_lMoney < price)
        return false;
    if (level >= MAX_TRANSPORT_LEVEL)
        return false;

    data.m_lMoney -= price;
    level += 1;
    // Must follow the level change and precede the save, so that the record is saved with the rate
    // matching its levels.
    data.m_lSellPerSecond = GetCurrentTransportPerSecond();

    SavePlayData(true);
    m_BattleController->SetTransportIcon();

    if (iType == 8 && level >= 1)
        CheckArtCollection(-1);
    if (iType == 1 && level == 1)
        m_AchievementController->Unlock(AchievementController::BuyACart);

    // Appended piece by piece: g++ 12 at -O3 warns falsely on "a" + "_" + "b" (-Wrestrict).
    std::string suffix = std::to_string(iType);
    // Type first, then the level before the purchase: the first purchase of type 1 gives "1_0".
    suffix += '_';
    suffix += std::to_string(iTransportLevel);
    SendAnalytics("upgrade_transport", suffix);
    return true;
}

// ---- storage ----

std::uint64_t BalanceController::GetStorageSize(int iStorageLevel) const {
    // Level 1 holds 10000 and each further level adds 20000. Level 0 comes out negative and is
    // returned as 0.
    std::int64_t size = 20000 * static_cast<std::int64_t>(iStorageLevel) - 10000;
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

std::uint64_t BalanceController::GetCurrentStorageSize() const {
    return GetStorageSize(data.m_iStorageLevel);
}

std::uint64_t BalanceController::GetStorageUpgradeCost(int iStorageLevel) const {
    std::int64_t level = iStorageLevel;
    // Level 2 costs (6400 + 58000) * 2 = 128800, lowered to 128000. The product is signed, so a
    // negative level may give a negative price, which the next line turns into 0.
    std::int64_t price = mulClamped64(3200 * level + 58000, level);
    return RoundPrice(price > 0 ? static_cast<std::uint64_t>(price) : 0);
}

std::uint64_t BalanceController::GetCurrentStorageUpgradeCost() const {
    return GetStorageUpgradeCost(data.m_iStorageLevel);
}

std::string BalanceController::GetCurrentStorageUpgradeCostShort() const {
    return MakeNumberShort(GetCurrentStorageUpgradeCost());
}

// Follows the same pattern as the other upgrades: matching level, enough gold, below the maximum,
// and only then any change. A refusal leaves the record untouched.
bool BalanceController::UpgradeStorage(int iStorageLevel) {
    if (iStorageLevel != data.m_iStorageLevel)
        return false;
    std::uint64_t price = GetCurrentStorageUpgradeCost();
    if (data.m_lMoney < price)
        return false;
    if (data.m_iStorageLevel >= MAX_STORAGELEVEL)
        return false;

    data.m_lMoney -= price;
    data.m_iStorageLevel += 1;
    SavePlayData(true);

    // Reached by the first upgrade from level 1.
    if (data.m_iStorageLevel == 2)
        m_AchievementController->Unlock(AchievementController::WarehouseExpansion);
    SendAnalytics("upgrade_storage", std::to_string(iStorageLevel));
    return true;
}

} // namespace hs
