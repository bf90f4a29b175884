/*
 * Shows one of several prebuilt battle maps and runs the blackout above them. Setup creates the
 * map instances switched off, and ChangeMap then only toggles which near and far layers are
 * active. FadeOut and FadeIn just set a direction; MoveFade, called each frame, moves the alphas
 * and takes the full-screen panel down once brightening ends.
 */
#include "battle/background.hpp"

#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"

namespace hs {

void Background::OnCreate() {
    RegisterConsole(scene().console());
}

void Background::OnStart() {
    Setup();
}

void Background::Setup() {
    // The game starts dark; the first battle start brightens it.
    m_bFade = true;
    if (m_Fade) {
        m_Fade->setEnabled(true);
        m_Fade->alpha = 1.0f;
    }
    m_bFadeFull = false;
    if (m_FadeFull) {
        m_FadeFull->setEnabled(true);
        m_FadeFull->alpha = 0.0f;
    }
    if (m_FadeFullPanel)
        m_FadeFullPanel->setActive(false);

    engine::Scene& s = scene();
    // Returns null for an empty or unknown template name, so the arrays can hold null and their
    // users check for it.
    auto make = [&s](const std::string& name, Vec3 position) -> engine::SceneObject* {
        if (name.empty())
            return nullptr;
        if (!s.hasTemplate(name)) {
            platform::log::error("BGController: no map template \"" + name + "\"");
            return nullptr;
        }
        engine::SceneObject& o = s.Instantiate(name, position, MAP_ROTATION);
        o.setActive(false);
        return &o;
    };
    for (int i = 0; i < MAX_MAPS; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        // Instances start inactive; ChangeMap activates the one to show.
        m_Background[ui] = make(m_Backgrounds[ui], MAP_POSITION);
        // Only the maps 2-4 have a far layer.
        m_Background_2nd[ui] =
            i < 2 ? nullptr : make(m_Backgrounds_2nd[ui], i == 2 ? MAP2_2ND_POSITION : MAP34_2ND_POSITION);
    }
    // With no map current, ChangeMap(0) does not take map 0 for one already shown and skip it.
    m_iCurrentMapIndex = -1;
    ChangeMap(0);
}

void Background::ChangeMap(int iType) {
    if (iType < 0 || iType >= MAX_MAPS || iType == m_iCurrentMapIndex)
        return;
    // The old layers are switched off before the index moves, because the getters look up the
    // current index.
    if (m_iCurrentMapIndex >= 0) {
        if (engine::SceneObject* map = GetBackground())
            map->setActive(false);
        if (engine::SceneObject* far = GetBackground2nd())
            far->setActive(false);
    }
    m_iCurrentMapIndex = iType;
    if (engine::SceneObject* map = GetBackground())
        map->setActive(true);
    if (engine::SceneObject* far = GetBackground2nd())
        far->setActive(true);
}

engine::SceneObject* Background::GetBackground() {
    if (m_iCurrentMapIndex < 0 || m_iCurrentMapIndex >= MAX_MAPS)
        return nullptr;
    return m_Background[static_cast<std::size_t>(m_iCurrentMapIndex)];
}

engine::SceneObject* Background::GetBackground2nd() {
    if (m_iCurrentMapIndex < 0 || m_iCurrentMapIndex >= MAX_MAPS)
        return nullptr;
    return m_Background_2nd[static_cast<std::size_t>(m_iCurrentMapIndex)];
}

// Safe to repeat every frame: it sets flags and leaves the alphas alone, so a running fade is not
// restarted.
void Background::FadeOut(bool bFadeFull) {
    m_bFade = true;
    if (m_Fade)
        m_Fade->setEnabled(true);
    m_bFadeFull = bFadeFull;
    if (bFadeFull && m_FadeFullPanel)
        m_FadeFullPanel->setActive(true);
}

void Background::OnUpdate(float dt) {
    MoveFade(dt);
}

// m_Fade leads and decides when a fade is over. The full-screen sprite takes the same steps while
// m_bFadeFull is set and is put on the same end value.
void Background::MoveFade(float dt) {
    if (!m_Fade)
        return;
    if (m_bFade) {
        if (m_Fade->alpha < 1.0f) {
            m_Fade->alpha += dt;
            if (m_bFadeFull && m_FadeFull)
                m_FadeFull->alpha += dt;
        }
        // Steps rarely land on 1: from 0.9 a frame of 0.25 s gives 1.15, which is cut back here.
        if (m_Fade->alpha > 1.0f) {
            m_Fade->alpha = 1.0f;
            if (m_bFadeFull && m_FadeFull)
                m_FadeFull->alpha = 1.0f;
        }
    } else {
        if (m_Fade->alpha > 0.0f) {
            m_Fade->alpha -= dt;
            if (m_bFadeFull && m_FadeFull)
                m_FadeFull->alpha -= dt;
        }
        // At exactly 0 as well: a fade whose frame times add up to the full second would
        // otherwise never finish, leaving the full-screen panel up and the flag set.
        if (m_Fade->alpha <= 0.0f) {
            m_Fade->alpha = 0.0f;
            if (m_bFadeFull) {
                if (m_FadeFull)
                    m_FadeFull->alpha = 0.0f;
                if (m_FadeFullPanel)
                    m_FadeFullPanel->setActive(false);
                // Cleared only when the screen is bright again, so FadeIn brightens the
                // full-screen layer along with the battle's.
                m_bFadeFull = false;
            }
        }
    }
}

void Background::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(names::kBackground);
    c.readOnly("m_iCurrentMapIndex", &m_iCurrentMapIndex);
    // Unlike the other values here, this one is registered as a field; changing it reverses the
    // fade from its current alpha.
    c.field("m_bFade", &m_bFade);
    c.readOnly("m_bFadeFull", &m_bFadeFull);
    // A getter, because the sprite may be missing; it then reads 0.
    c.getter("m_fFadeAlpha", [this] { return m_Fade ? m_Fade->alpha : 0.0f; });
    c.getter("m_fFadeFullAlpha", [this] { return m_FadeFull ? m_FadeFull->alpha : 0.0f; });
    c.operation("ChangeMap", [this](int i) { ChangeMap(i); });
    c.operation("FadeOut", [this](bool b) { FadeOut(b); });
    c.operation("FadeIn", [this] { FadeIn(); });
}

} // namespace hs
