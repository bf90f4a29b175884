#include "scene/title_controller.hpp"

#include "economy/readability_store.hpp"
#include "engine/scene.hpp"
#include "platform/log.hpp"
#include "scene/scenes.hpp"
#include "scene/start_up.hpp"

namespace hs {

int chooseTitleLanguage(int stored, engine::SystemLanguage system) {
    if (stored >= 0 && stored <= 3)
        return stored;
    switch (system) {
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseTraditional:
        return 3;
    case engine::SystemLanguage::Japanese:
        return 2;
    case engine::SystemLanguage::Korean:
        return 0;
    default:
        return 1;
    }
}

void TitleController::OnStart() {
    const engine::Services& s = scene().services();
    // The desktop shows the title as briefly as the phone does, and a touch does not cut it
    // short there either.
    m_fTitleTimer = TITLE_TIME;

    if (m_Notice)
        m_Notice->text = titleNoticeText(s);

    installGameKeys(s);

    int stored = s.prefs ? s.prefs->GetInt("GameLanguage", -1) : -1;
    if (stored < -1 || stored > 3) {
        // Only the four language buttons write it; anything else is treated as never chosen.
        platform::log::warning("GameLanguage " + std::to_string(stored) +
                               " is not a language; using the device's");
        stored = -1;
    }
    m_iLanguage =
        chooseTitleLanguage(stored, s.device ? s.device->systemLanguage() : engine::SystemLanguage::English);
    if (s.localization)
        s.localization->language = kLocalizationNames[static_cast<std::size_t>(m_iLanguage)];
    if (m_TitleTexture)
        m_TitleTexture->spriteName = m_TitleLocals[static_cast<std::size_t>(m_iLanguage)];
    // The title is drawn at the player's text size already.
    if (s.prefs && s.readability)
        LoadReadability(*s.prefs, *s.readability);
}

void TitleController::OnUpdate(float dt) {
    if (m_bLoading)
        return;
    m_fTitleTimer -= dt;
    if (m_fTitleTimer < 0.0f) {
        m_bLoading = true;
        scene().LoadScene(GAME_SCENE);
    }
}

} // namespace hs
