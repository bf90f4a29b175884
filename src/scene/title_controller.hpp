#pragma once
// TitleController: shows the title picture of the player's language briefly, then loads the game.

#include "engine/component.hpp"
#include "engine/services.hpp"
#include "engine/widgets.hpp"

#include <array>
#include <string>

namespace hs {

class TitleController : public engine::Component {
public:
    // Language names of the UI toolkit's localization switch, by language value.
    static constexpr std::array<const char*, 4> kLocalizationNames{"Korean", "English", "Japanese",
                                                                   "TChinese"};

    // Seconds the title is shown.
    static constexpr float TITLE_TIME = 0.5f;

    void OnStart() override;
    void OnUpdate(float dt) override;

    // Wired by the scene.
    engine::Label* m_Notice = nullptr;
    engine::Sprite* m_TitleTexture = nullptr;
    std::array<std::string, 4> m_TitleLocals{"title_kor", "title_eng", "title_jpn", "title_twn"};
    float m_fTitleTimer = 0.1f;

    // The language chosen at start (0 Korean, 1 English, 2 Japanese, 3 Traditional Chinese).
    int m_iLanguage = 1;

private:
    // The game scene was asked for; the title waits for the switch.
    bool m_bLoading = false;
};

// The language the title picks: the stored choice 0..3, or for anything else (never chosen)
// the device's system language.
int chooseTitleLanguage(int stored, engine::SystemLanguage system);

} // namespace hs
