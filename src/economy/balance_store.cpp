// BalanceController: loading at creation and the real save (record diff, clock, ads
// timers, chosen language).

#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "economy/saturating.hpp"
#include "economy/store_values.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/prefs_store.hpp"

#include <cmath>
#include <string>

namespace hs {

namespace {

using store_values::DecimalText;
using store_values::IndexedKey;

constexpr std::string_view kAdsKey = "Ads";
constexpr std::string_view kTicksKey = "Ticks";
constexpr std::string_view kLanguageKey = "GameLanguage";

} // namespace

void BalanceController::LoadPlayData() {
    if (!m_pStore)
        return;
    platform::PrefsStore& store = *m_pStore;

    data.LoadPlayData(store);
    data_saved.SetValue(data);

    for (int i = 0; i < MAX_ADS_CHANNELS; ++i)
        m_fAdsTimer[static_cast<std::size_t>(i)] = store.GetFloat(IndexedKey(kAdsKey, i).view(), 0.0f);

    if (data.m_lLastSaveTick == 0) {
        data.m_lLastSaveTick = m_lStartTick;
        platform::log::info("LastSaveTick(New): " + std::to_string(data.m_lLastSaveTick));
    } else {
        platform::log::info("LastSaveTick(Load): " + std::to_string(data.m_lLastSaveTick));
    }

    int language = store.GetInt(kLanguageKey, -1);
    if (language != -1 && !isValidLanguage(language)) {
        // Only the language buttons write this entry; a value no table has a copy for
        // would leave every text lookup empty, so the device picks instead.
        platform::log::warning("save store: \"GameLanguage\" holds " + std::to_string(language) +
                               ", not a language; choosing from the device");
        language = -1;
    }
    if (language == -1) {
        platform::log::info("Language not defined");
        ScriptTool::AutoselectLanguage();
    } else {
        ScriptTool::ChanegLanguage(language);
    }
}

void BalanceController::SavePlayData(bool bForceSave) {
    if (!bForceSave)
        return;
    m_fDeferredSaveTimer = SAVE_INTERVAL;
    if (m_pStore) {
        platform::PrefsStore& store = *m_pStore;
        data.SavePlayData(store, &data_saved);
        data_saved.SetValue(data);

        store.SetString(kTicksKey, DecimalText(GetClockNowTicks()).view());
        for (int i = 0; i < MAX_ADS_CHANNELS; ++i)
            store.SetFloat(IndexedKey(kAdsKey, i).view(), m_fAdsTimer[static_cast<std::size_t>(i)]);
        if (!ScriptTool::m_bAutoLanguage)
            store.SetInt(kLanguageKey, ScriptTool::m_iLanguage);
        store.Flush();
    } else {
        data_saved.SetValue(data);
    }
    m_lRealSaveCounter = 0;
}

std::int64_t BalanceController::GetClockNowTicks() const {
    // The product is taken in single precision, as the stored readings always were.
    float played = m_fPlayTime * static_cast<float>(platform::kTicksPerSecond);
    // A product beyond 64 bits (or not a number) has no integer form; such a clock is no
    // reading at all, so the start reading stands.
    if (!(std::fabs(played) < 9.2e18f))
        return m_lStartTick;
    return addClamped64(m_lStartTick, static_cast<std::int64_t>(played));
}

std::int64_t BalanceController::GetDeviceTicks() const {
    return m_pClock ? m_pClock->nowTicks() : 0;
}

} // namespace hs
