#include "economy/game_save_data.hpp"

#include "economy/balance_controller.hpp"

#include <algorithm>
#include <cmath>

namespace hs {

namespace {

using BC = BalanceController;

// The dive cool-time may run to 610 s right after a dive; anything stored or copied
// above the regular 600 s (or below 0, or not a number) restarts at 600.
float boundTowerCooltime(float fCooltime) {
    if (!(fCooltime >= 0.0f) || fCooltime > BC::TOWER_COOLTIME)
        return BC::TOWER_COOLTIME;
    return fCooltime;
}

// A lair cool-down that is not a number would never count down; treat it as a full day.
float boundLairTime(float fTimeLeft) {
    if (std::isnan(fTimeLeft) || fTimeLeft > BC::BLACKDRAGON_COOLTIME)
        return BC::BLACKDRAGON_COOLTIME;
    return fTimeLeft;
}

} // namespace

void GameSaveData::Reset() {
    m_lChests = 0;
    m_lMoney = 200;
    m_iStones = 20;
    m_iScrolls = 0;
    m_lSellPerSecond = 0;
    m_iWeaponLevel = 1;
    m_iTransportLevel.fill(0);
    m_iTransportLevel[0] = 1;
    m_iStorageLevel = 1;
    m_ulTreasures.fill(0);
    m_iTowerLevel = 0;
    m_fTowerCooltime = 0.0f;
    m_iDay = 1;
    m_fSkillTimer.fill(0.0f);
    m_iTutorial = 0;
    m_lLastSaveTick = 0; // BalanceController::ResetPlayData sets the clock reading
    m_bHideBalloon = false;
    m_sUserID.clear();
    m_iPetLevel.fill(0);
    m_iBDRound = 0;
    m_fBDTimeLeft = 0.0f;
    m_lOfflineReward = 0;
}

void GameSaveData::SetValue(const GameSaveData& value) {
    if (&value == this) {
        BoundValues();
        return;
    }
    m_lChests = value.m_lChests;
    m_lMoney = value.m_lMoney;
    m_iStones = value.m_iStones;
    m_iScrolls = value.m_iScrolls;
    m_lSellPerSecond = value.m_lSellPerSecond;
    m_iWeaponLevel = value.m_iWeaponLevel;
    m_iTransportLevel = value.m_iTransportLevel; // std::array: element copies
    m_iStorageLevel = value.m_iStorageLevel;
    m_ulTreasures = value.m_ulTreasures;
    m_iTowerLevel = value.m_iTowerLevel;
    m_fTowerCooltime = value.m_fTowerCooltime;
    m_iDay = value.m_iDay;
    m_fSkillTimer = value.m_fSkillTimer;
    m_iTutorial = value.m_iTutorial;
    m_lLastSaveTick = value.m_lLastSaveTick;
    m_bDisableBatterySave = value.m_bDisableBatterySave;
    m_bHideBalloon = value.m_bHideBalloon;
    m_bBGMMuted = value.m_bBGMMuted;
    m_bSoundMuted = value.m_bSoundMuted;
    // m_sUserID stays: it belongs to whoever is signed in on this device.
    m_iPetLevel = value.m_iPetLevel;
    m_iBDRound = value.m_iBDRound;
    m_fBDTimeLeft = value.m_fBDTimeLeft;
    m_lOfflineReward = value.m_lOfflineReward;
    BoundValues();
}

// Upper bounds, and one lower bound where a level picks a model: a negative weapon level is
// a stored game whose level was damaged, so it plays on with the first weapon. Other negative
// levels and stone counts are kept as they are.
void GameSaveData::BoundValues() {
    if (m_iWeaponLevel < 0)
        m_iWeaponLevel = 1;
    m_lMoney = std::min(m_lMoney, BC::MAX_MONEY);
    m_iStones = std::min(m_iStones, BC::MAX_STONES);
    m_iScrolls = std::min(m_iScrolls, BC::MAX_SCROLLS);
    for (auto& level : m_iTransportLevel)
        level = std::min(level, BC::MAX_TRANSPORT_LEVEL);
    m_iStorageLevel = std::min(m_iStorageLevel, BC::MAX_STORAGELEVEL);
    m_iTowerLevel = std::min(m_iTowerLevel, BC::MAX_TOWERLEVEL);
    m_fTowerCooltime = boundTowerCooltime(m_fTowerCooltime);
    m_iDay = std::min(m_iDay, BC::MAX_DAY);
    for (auto& level : m_iPetLevel)
        level = std::min(level, BC::MAX_PET_LEVEL);
    m_fBDTimeLeft = boundLairTime(m_fBDTimeLeft);
    m_lOfflineReward = std::min(m_lOfflineReward, BC::MAX_MONEY);
}

} // namespace hs
