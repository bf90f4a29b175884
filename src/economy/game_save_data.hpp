#pragma once
// GameSaveData: the one persistent game record (gold, chests, stones, levels, treasures,
// tower, timers and the player's settings) and its mapping onto the preferences store.

#include <array>
#include <cstdint>
#include <string>

namespace hs {

namespace platform {
class PrefsStore;
}

// Array lengths of the record. They match the script tables (TransportScript::MAX_TRANSPORTS,
// PropertyScript::MAX_PROPERTIES, PetScript::MAX_PETS) and never change.
inline constexpr int SAVE_TRANSPORTS = 9;
inline constexpr int SAVE_PROPERTIES = 24;
inline constexpr int SAVE_SKILLS = 4;
inline constexpr int SAVE_PETS = 5;

class GameSaveData {
public:
    // The stored entry without which a save is no game at all: the weapon level. A store
    // that has other entries but not this one is damaged as a whole.
    static constexpr const char* kEssentialKey = "Level";

    // Fields in declaration order; the stored keys follow this order too.
    std::uint64_t m_lChests = 0;
    std::uint64_t m_lMoney = 0;
    std::int32_t m_iStones = 0;
    std::int32_t m_iScrolls = 0;
    std::uint64_t m_lSellPerSecond = 0; // derived from the transport levels, never stored
    std::int32_t m_iWeaponLevel = 0;    // 0 only while no game was ever stored
    std::array<std::int32_t, SAVE_TRANSPORTS> m_iTransportLevel{};
    std::int32_t m_iStorageLevel = 0;
    std::array<std::uint64_t, SAVE_PROPERTIES> m_ulTreasures{};
    std::int32_t m_iTowerLevel = 0;
    float m_fTowerCooltime = 0.0f;
    std::int32_t m_iDay = 0;
    std::array<float, SAVE_SKILLS> m_fSkillTimer{};
    std::int32_t m_iTutorial = 0;
    std::int64_t m_lLastSaveTick = 0; // stored as "Ticks" by BalanceController
    bool m_bDisableBatterySave = false;
    bool m_bHideBalloon = false;
    bool m_bBGMMuted = false;
    bool m_bSoundMuted = false;
    std::string m_sUserID;
    std::array<std::int32_t, SAVE_PETS> m_iPetLevel{};
    std::int32_t m_iBDRound = 0;
    float m_fBDTimeLeft = 0.0f;
    std::uint64_t m_lOfflineReward = 0;

    // A new game's start values; the battery, music and sound settings stay as they are.
    void Reset();
    // Copies every field but m_sUserID, cutting the bounded fields to their limits.
    void SetValue(const GameSaveData& value);

    // Reads every record key and "Ticks" (missing or untrusted entries read as their
    // defaults) and bounds what was read.
    void LoadPlayData(const platform::PrefsStore& store);
    // Writes the entries that differ from data_saved, or every entry when it is null.
    void SavePlayData(platform::PrefsStore& store, const GameSaveData* data_saved) const;

    friend bool operator==(const GameSaveData&, const GameSaveData&) = default;

private:
    // Cuts the bounded fields to their limits (copying and loading share the rules).
    void BoundValues();
};

} // namespace hs
