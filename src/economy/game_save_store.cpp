// The record's entries in the tamper-evident preferences store.
//
// Stored form (one entry per field, in this order; the store's tag covers key, kind and
// value, and an entry whose tag fails reads as its default):
//   "Level" int; "Transport0".."Transport8" int; "Treasure0".."Treasure23" unsigned
//   decimal text; "Storage" int; "Chest", "Money" unsigned decimal text; "Stone",
//   "Scroll", "TowerLevel" int; "TowerCooltime" float; "Day" int; "Skill0".."Skill3"
//   float; "Tutorial" int; "BatterySave", "HideBalloon", "BGMMuted", "SoundMuted" int
//   0/1; "Player" text; "Pet0".."Pet4" int; "BDrgaonRound" int; "BDrgaonTimeLeft" float;
//   "OffReward" unsigned decimal text. (The lair keys keep the spelling the first release
//   stored them under.) BalanceController writes "Ticks" (signed decimal text, the clock at
//   the save), "Ads0".."Ads2" float and "GameLanguage" int; "Ticks" is read back here into
//   m_lLastSaveTick.

#include "economy/game_save_data.hpp"
#include "economy/store_values.hpp"
#include "platform/log.hpp"
#include "platform/prefs_store.hpp"

#include <string>

namespace hs {

namespace {

using store_values::DecimalText;
using store_values::IndexedKey;
using store_values::ParseStatus;

std::uint64_t readUnsigned(const platform::PrefsStore& store, std::string_view key) {
    std::string text = store.GetString(key, "0");
    std::uint64_t value = 0;
    switch (store_values::parseUnsigned(text, value)) {
    case ParseStatus::Ok:
        break;
    case ParseStatus::Saturated:
        platform::log::warning("save store: \"" + std::string(key) +
                               "\" is beyond 64 bits; cut to the limit");
        break;
    case ParseStatus::Invalid:
        platform::log::warning("save store: \"" + std::string(key) + "\" is not an unsigned number (\"" +
                               text + "\"); read as 0");
        break;
    }
    return value;
}

std::int64_t readSigned(const platform::PrefsStore& store, std::string_view key) {
    std::string text = store.GetString(key, "0");
    std::int64_t value = 0;
    if (store_values::parseSigned(text, value) != ParseStatus::Ok)
        platform::log::warning("save store: \"" + std::string(key) + "\" is not a 64-bit number (\"" + text +
                               "\"); read as 0");
    return value;
}

bool readFlag(const platform::PrefsStore& store, std::string_view key) {
    return store.GetInt(key, 0) == 1;
}

// Writes one entry when there is no mirror or the mirror holds another value.
class EntryWriter {
public:
    EntryWriter(platform::PrefsStore& store, bool bAll) : m_store(store), m_bAll(bAll) {}

    void Int(std::string_view key, std::int32_t value, std::int32_t saved) {
        if (m_bAll || value != saved)
            m_store.SetInt(key, value);
    }
    void Flag(std::string_view key, bool value, bool saved) {
        if (m_bAll || value != saved)
            m_store.SetInt(key, value ? 1 : 0);
    }
    void Float(std::string_view key, float value, float saved) {
        if (m_bAll || value != saved)
            m_store.SetFloat(key, value);
    }
    void Unsigned(std::string_view key, std::uint64_t value, std::uint64_t saved) {
        if (m_bAll || value != saved)
            m_store.SetString(key, DecimalText(value).view());
    }
    void Text(std::string_view key, const std::string& value, const std::string& saved) {
        if (m_bAll || value != saved)
            m_store.SetString(key, value);
    }
    // An element of an array ("Treasure17"): the key is made only for an entry written, as
    // most of them hold still between saves.
    void Int(std::string_view prefix, int index, std::int32_t value, std::int32_t saved) {
        if (m_bAll || value != saved)
            m_store.SetInt(IndexedKey(prefix, index).view(), value);
    }
    void Float(std::string_view prefix, int index, float value, float saved) {
        if (m_bAll || value != saved)
            m_store.SetFloat(IndexedKey(prefix, index).view(), value);
    }
    void Unsigned(std::string_view prefix, int index, std::uint64_t value, std::uint64_t saved) {
        if (m_bAll || value != saved)
            m_store.SetString(IndexedKey(prefix, index).view(), DecimalText(value).view());
    }

private:
    platform::PrefsStore& m_store;
    bool m_bAll;
};

} // namespace

void GameSaveData::LoadPlayData(const platform::PrefsStore& store) {
    m_iWeaponLevel = store.GetInt("Level", 0);
    for (int i = 0; i < SAVE_TRANSPORTS; ++i)
        m_iTransportLevel[static_cast<std::size_t>(i)] = store.GetInt(IndexedKey("Transport", i).view(), 0);
    for (int i = 0; i < SAVE_PROPERTIES; ++i)
        m_ulTreasures[static_cast<std::size_t>(i)] = readUnsigned(store, IndexedKey("Treasure", i).view());
    m_iStorageLevel = store.GetInt("Storage", 0);
    m_lChests = readUnsigned(store, "Chest");
    m_lMoney = readUnsigned(store, "Money");
    m_iStones = store.GetInt("Stone", 0);
    m_iScrolls = store.GetInt("Scroll", 0);
    m_iTowerLevel = store.GetInt("TowerLevel", 0);
    m_fTowerCooltime = store.GetFloat("TowerCooltime", 0.0f);
    m_iDay = store.GetInt("Day", 0);
    for (int i = 0; i < SAVE_SKILLS; ++i)
        m_fSkillTimer[static_cast<std::size_t>(i)] = store.GetFloat(IndexedKey("Skill", i).view(), 0.0f);
    m_iTutorial = store.GetInt("Tutorial", 0);
    m_bDisableBatterySave = readFlag(store, "BatterySave");
    m_bHideBalloon = readFlag(store, "HideBalloon");
    m_bBGMMuted = readFlag(store, "BGMMuted");
    m_bSoundMuted = readFlag(store, "SoundMuted");
    m_sUserID = store.GetString("Player", "");
    for (int i = 0; i < SAVE_PETS; ++i)
        m_iPetLevel[static_cast<std::size_t>(i)] = store.GetInt(IndexedKey("Pet", i).view(), 0);
    m_iBDRound = store.GetInt("BDrgaonRound", 0);
    m_fBDTimeLeft = store.GetFloat("BDrgaonTimeLeft", 0.0f);
    m_lOfflineReward = readUnsigned(store, "OffReward");
    m_lLastSaveTick = readSigned(store, "Ticks");
    BoundValues();
}

void GameSaveData::SavePlayData(platform::PrefsStore& store, const GameSaveData* data_saved) const {
    // Without a mirror every entry is compared against itself and written anyway.
    const GameSaveData& saved = data_saved ? *data_saved : *this;
    EntryWriter write(store, data_saved == nullptr);

    write.Int("Level", m_iWeaponLevel, saved.m_iWeaponLevel);
    for (int i = 0; i < SAVE_TRANSPORTS; ++i) {
        auto n = static_cast<std::size_t>(i);
        write.Int("Transport", i, m_iTransportLevel[n], saved.m_iTransportLevel[n]);
    }
    for (int i = 0; i < SAVE_PROPERTIES; ++i) {
        auto n = static_cast<std::size_t>(i);
        write.Unsigned("Treasure", i, m_ulTreasures[n], saved.m_ulTreasures[n]);
    }
    write.Int("Storage", m_iStorageLevel, saved.m_iStorageLevel);
    write.Unsigned("Chest", m_lChests, saved.m_lChests);
    write.Unsigned("Money", m_lMoney, saved.m_lMoney);
    write.Int("Stone", m_iStones, saved.m_iStones);
    write.Int("Scroll", m_iScrolls, saved.m_iScrolls);
    write.Int("TowerLevel", m_iTowerLevel, saved.m_iTowerLevel);
    write.Float("TowerCooltime", m_fTowerCooltime, saved.m_fTowerCooltime);
    write.Int("Day", m_iDay, saved.m_iDay);
    for (int i = 0; i < SAVE_SKILLS; ++i) {
        auto n = static_cast<std::size_t>(i);
        write.Float("Skill", i, m_fSkillTimer[n], saved.m_fSkillTimer[n]);
    }
    write.Int("Tutorial", m_iTutorial, saved.m_iTutorial);
    write.Flag("BatterySave", m_bDisableBatterySave, saved.m_bDisableBatterySave);
    write.Flag("HideBalloon", m_bHideBalloon, saved.m_bHideBalloon);
    write.Flag("BGMMuted", m_bBGMMuted, saved.m_bBGMMuted);
    write.Flag("SoundMuted", m_bSoundMuted, saved.m_bSoundMuted);
    write.Text("Player", m_sUserID, saved.m_sUserID);
    for (int i = 0; i < SAVE_PETS; ++i) {
        auto n = static_cast<std::size_t>(i);
        write.Int("Pet", i, m_iPetLevel[n], saved.m_iPetLevel[n]);
    }
    write.Int("BDrgaonRound", m_iBDRound, saved.m_iBDRound);
    write.Float("BDrgaonTimeLeft", m_fBDTimeLeft, saved.m_fBDTimeLeft);
    write.Unsigned("OffReward", m_lOfflineReward, saved.m_lOfflineReward);
}

} // namespace hs
