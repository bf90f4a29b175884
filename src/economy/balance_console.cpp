// BalanceController: what the developer console may read, set and call
// ("data.m_lMoney", "BalanceController.UpgradeWeapon 1").

#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"

#include <string>

namespace hs {

// Publishes the economy state and actions to the developer console under two scopes: "data" for
// the live game record and "BalanceController" for the controller's own fields, limits and
// operations. Fields are handed over as member addresses and operations as lambdas that mostly
// capture this, so the entries are valid only while this controller lives at the same address. The
// console names are plain strings, so renaming a member does not rename its entry. The clock,
// achievement and tower parts add their own entries to the same registry at the end.
void BalanceController::RegisterConsole(engine::ConsoleRegistry& console) {
    auto d = console.scope("data");
    d.field("m_lChests", &data.m_lChests);
    d.field("m_lMoney", &data.m_lMoney);
    d.field("m_iStones", &data.m_iStones);
    d.field("m_iScrolls", &data.m_iScrolls);
    d.field("m_lSellPerSecond", &data.m_lSellPerSecond);
    d.field("m_iWeaponLevel", &data.m_iWeaponLevel);
    // A write here changes the levels alone. UpgradeTransport also recomputes m_lSellPerSecond
    // from them, so a level set by hand leaves that total as it was until the next transport
    // purchase.
    d.field("m_iTransportLevel", &data.m_iTransportLevel);
    d.field("m_iStorageLevel", &data.m_iStorageLevel);
    d.field("m_ulTreasures", &data.m_ulTreasures);
    d.field("m_iTowerLevel", &data.m_iTowerLevel);
    d.field("m_fTowerCooltime", &data.m_fTowerCooltime);
    d.field("m_iDay", &data.m_iDay);
    // Indexed by skill value minus one: a positive first entry switches on the SKILL_DROP_2X
    // multiplier in GetCurrentWeaponDamage.
    d.field("m_fSkillTimer", &data.m_fSkillTimer);
    d.field("m_iTutorial", &data.m_iTutorial);
    d.field("m_lLastSaveTick", &data.m_lLastSaveTick);
    d.field("m_bDisableBatterySave", &data.m_bDisableBatterySave);
    d.field("m_bHideBalloon", &data.m_bHideBalloon);
    d.field("m_bBGMMuted", &data.m_bBGMMuted);
    d.field("m_bSoundMuted", &data.m_bSoundMuted);
    d.field("m_sUserID", &data.m_sUserID);
    d.field("m_iPetLevel", &data.m_iPetLevel);
    d.field("m_iBDRound", &data.m_iBDRound);
    d.field("m_fBDTimeLeft", &data.m_fBDTimeLeft);
    d.field("m_lOfflineReward", &data.m_lOfflineReward);

    auto c = console.scope("BalanceController");
    c.field("m_fCriticalRate", &m_fCriticalRate);
    // The rate per level of each transport type. Transport income and upgrade prices are both
    // computed from this table, so the console may look at it but not set it.
    c.readOnly("m_iTransportPerSecond", &m_iTransportPerSecond);
    c.field("m_fSellTimer", &m_fSellTimer);
    c.readOnly("m_bMoneyChanged", &m_bMoneyChanged);
    c.readOnly("m_bSkillChanged", &m_bSkillChanged);
    c.readOnly("m_lLastSellPerSecond", &m_lLastSellPerSecond);
    c.readOnly("m_iHeightDiffUp", &m_iHeightDiffUp);
    c.readOnly("m_iHeightDiffDown", &m_iHeightDiffDown);
    c.readOnly("m_iHeightDiffUpForCalcCost", &m_iHeightDiffUpForCalcCost);
    c.readOnly("m_iHeightDiffDownForCalcCost", &m_iHeightDiffDownForCalcCost);
    c.readOnly("m_lTotalTreasureMoney", &m_lTotalTreasureMoney);
    c.readOnly("m_lTotalTowerMoney", &m_lTotalTowerMoney);
    c.field("m_iTowerRank", &m_iTowerRank);
    c.field("m_lStorageBonus", &m_lStorageBonus);
    c.field("m_lStartTick", &m_lStartTick);
    c.field("m_fPlayTime", &m_fPlayTime);
    c.field("m_fInternetRetryTimer", &m_fInternetRetryTimer);
    c.readOnly("m_lRealSaveCounter", &m_lRealSaveCounter);
    c.field("m_fDeferredSaveTimer", &m_fDeferredSaveTimer);
    c.field("m_CalcTimeRequest", &m_CalcTimeRequest);
    c.field("m_fAdsTimer", &m_fAdsTimer);
    c.field("m_fGoldChestTimer", &m_fGoldChestTimer);
    c.field("m_eViewMode", &m_eViewMode);
    c.field("m_bCutSceneEnabled", &m_bCutSceneEnabled);
    c.field("m_bShowOpening", &m_bShowOpening);
    c.field("m_bPopupEnabled", &m_bPopupEnabled);
    // A class constant rather than state of this object, so a lambda without a capture returns it
    // by value.
    c.getter("MAX_MONEY", [] { return MAX_MONEY; });

    c.operation("GetWeaponDamage", [this](int level) { return GetWeaponDamage(level); });
    // Draws a new random spread on each call when a random source is present, so repeated calls
    // may differ for the same weapon level.
    c.operation("GetCurrentWeaponDamage", [this] { return GetCurrentWeaponDamage(); });
    c.operation("GetWeaponUpgradeCost", [this](int level) { return GetWeaponUpgradeCost(level); });
    // The argument must equal the current weapon level, not the wanted one: "UpgradeWeapon 1"
    // works only while the weapon is at level 1 and the gold covers the price.
    c.operation("UpgradeWeapon", [this](int level) { return UpgradeWeapon(level); });
    c.operation("CalcCritical", [this] { return CalcCritical(); });
    c.operation("GetTransportPerSecond",
                [this](int type, int level) { return GetTransportPerSecond(type, level); });
    // Takes the level to be reached. To see what UpgradeTransport will charge at level 4, ask for
    // the cost of level 5; the weapon and storage cost entries take the current level instead.
    c.operation("GetTransportUpgradeCost",
                [this](int type, int level) { return GetTransportUpgradeCost(type, level); });
    c.operation("GetCurrentTransportTouchBonus", [this] { return GetCurrentTransportTouchBonus(); });
    c.operation("UpgradeTransport", [this](int type, int level) { return UpgradeTransport(type, level); });
    c.operation("GetStorageSize", [this](int level) { return GetStorageSize(level); });
    c.operation("GetStorageUpgradeCost", [this](int level) { return GetStorageUpgradeCost(level); });
    c.operation("UpgradeStorage", [this](int level) { return UpgradeStorage(level); });
    c.operation("BuyTreasure", [this](int index) { return BuyTreasure(index); });
    c.operation("SellTreasure", [this](int index) { return SellTreasure(index); });
    // The reward entries return nothing, so their lambdas have no return. The declared parameter
    // types also fix what an argument is converted to, here 64 bits unsigned for the chests.
    c.operation("AddReward",
                [this](std::uint64_t chests, bool ignoreSkill) { AddReward(chests, ignoreSkill); });
    c.operation("AddRewardGold", [this](std::uint64_t gold) { AddRewardGold(gold); });
    c.operation("AddRewardStone", [this](int stones) { AddRewardStone(stones); });
    c.operation("AddRewardScroll", [this](int scrolls) { AddRewardScroll(scrolls); });
    c.operation("EconomyStep", [this] { EconomyStep(); });
    // The enum has a fixed 32-bit base, so the cast accepts any number without a range check; a
    // value outside 0 to 4 reaches the method unchanged.
    c.operation("CheckSkillUse", [this](int skill) { return CheckSkillUse(static_cast<SKILLS>(skill)); });
    c.operation("SetSkill", [this](int skill) { SetSkill(static_cast<SKILLS>(skill)); });
    c.operation("EnterBlackDragonsLair", [this] { return EnterBlackDragonsLair(); });
    c.operation("UpgradePet", [this](int index) { UpgradePet(index); });
    c.operation("SellByPet", [this](float rate) { return SellByPet(rate); });
    c.operation("MakeNumberUnit", [](std::uint64_t n) { return MakeNumberUnit(n); });
    c.operation("MakeNumberShort", [](std::uint64_t n) { return MakeNumberShort(n); });
    // The argument is in centimetres: 150 gives "1.50m".
    c.operation("MakeMeterUnit", [](int cm) { return MakeMeterUnit(cm); });
    // Passes true for bForceSave, as the upgrade purchases do, so the console command needs no
    // argument.
    c.operation("SavePlayData", [this] { SavePlayData(true); });
    c.operation("ResetPlayData", [this] { ResetPlayData(); });
    c.operation("GameLoadResetPlayData", [this] { GameLoadResetPlayData(); });

    RegisterClockConsole(console);
    RegisterAchievementConsole(console);
    RegisterTowerConsole(console);
}

} // namespace hs
