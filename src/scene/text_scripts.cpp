#include "scene/text_scripts.hpp"

#include "data/global_text.hpp"
#include "engine/scene.hpp"
#include "platform/log.hpp"

namespace hs {

void TextScripts::OnStart() {
    const platform::TextAssets* assets = scene().services().assets;
    if (!assets) {
        platform::log::error("TextScripts: no text assets; the script tables stay empty");
        return;
    }
    // Each Setup logs what it could not read and keeps going; the game then shows what it has.
    WeaponScript::Setup(*assets);
    TransportScript::Setup(*assets);
    PropertyScript::Setup(*assets);
    PetScript::Setup(*assets);
    SkillScript::Setup(*assets);
    RankScript::Setup(*assets);
    SpeechScript::Setup(*assets);
    GlobalText::Instance().Setup(*assets);
    m_bLoaded = true;
}

} // namespace hs
