// Cost of writing and reading the saved game's cloud record ("KTRv1", the XML payload and
// the playing time) for a mid-game record with every field in use.

#include "persistence/game_record.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Builds one fixed record that both benchmarks share: the write side serializes it on each pass,
// the read side turns it into text once and then parses that text repeatedly. Reset runs first, so
// the assignments after it are not wiped.
hs::GameSaveData midGame() {
    hs::GameSaveData d;
    d.Reset();
    d.m_lChests = 9'876'543'210ull;
    d.m_lMoney = 123'456'789'012'345ull;
    d.m_iStones = 345;
    d.m_iScrolls = 12;
    d.m_lSellPerSecond = 98'765;
    d.m_iWeaponLevel = 187;
    // Levels fall by 7 per entry: 150, 143, 136 and so on; the loop follows the array's own size.
    for (std::size_t i = 0; i < d.m_iTransportLevel.size(); ++i)
        d.m_iTransportLevel[i] = static_cast<std::int32_t>(150 - i * 7);
    d.m_iStorageLevel = 420;
    for (std::size_t i = 0; i < d.m_ulTreasures.size(); ++i)
        d.m_ulTreasures[i] = i * 1'000'003u;
    d.m_iTowerLevel = 812;
    d.m_fTowerCooltime = 311.73334f;
    d.m_iDay = 53'211;
    d.m_fSkillTimer = {4.3333335f, 0.0f, 9.999f, 1.25f};
    d.m_iTutorial = 9;
    d.m_lLastSaveTick = 638'712'345'678'901'234;
    d.m_bBGMMuted = true;
    d.m_sUserID = "g12345678901234567890";
    d.m_iPetLevel = {10, 7, 3, 2, 1};
    d.m_iBDRound = 3;
    d.m_fBDTimeLeft = 51'234.5f;
    d.m_lOfflineReward = 4'321'000;
    return d;
}

void BM_WriteGameRecord(benchmark::State& state) {
    const hs::GameSaveData d = midGame();
    hs::GameData slot("New game", 0);
    std::int64_t now = 36'000'000'000;
    for (auto _ : state) {
        // Serializing inside the loop puts the XML work in the timing; only filling the record is
        // left out.
        slot.SetData(hs::objectToString(d));
        slot.state.resize(0);
        // The time grows by one per pass from 36000000000, so its digit count stays at 11 and the
        // record's length hardly moves.
        std::vector<std::uint8_t> bytes = slot.ToBytes(now++);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_WriteGameRecord)->Unit(benchmark::kMicrosecond);

void BM_ReadGameRecord(benchmark::State& state) {
    // Joined by hand as prefix, payload and time with colons between, so this must follow any
    // change to the layout FromBytes reads.
    const std::string text = std::string("KTRv1:") + hs::objectToString(midGame()) + ":36000000000";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
    for (auto _ : state) {
        hs::GameData record = hs::GameData::FromBytes(bytes, 0);
        hs::GameSaveData loaded = hs::stringToObject(record.data);
        benchmark::DoNotOptimize(loaded.m_lMoney);
    }
}
BENCHMARK(BM_ReadGameRecord)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
