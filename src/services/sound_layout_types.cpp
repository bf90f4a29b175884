/*
 * Describes two component types to the layout registry, pairing each registered name with the
 * member behind it: the audio source's values and the sound controller's members.
 */
#include "engine/audio_source.hpp"
#include "engine/layout_registry.hpp"
#include "services/sound_controller.hpp"

namespace hs {

// The pair after a property bounds it: clipLength runs from 0.001, which leaves out a zero length,
// to 600 seconds.
void RegisterSoundLayoutTypes(engine::LayoutRegistry& r) {
    using engine::AudioSource;
    // A clip of up to ten minutes; the music loops are far shorter.
    r.add<AudioSource>("AudioSource")
        .property("clip", &AudioSource::clip)
        .property("clipLength", &AudioSource::clipLength, {0.001, 600.0})
        .property("loop", &AudioSource::loop)
        .property("volume", &AudioSource::volume, {0.0, 1.0});
    using SC = SoundController;
    // Each string repeats its member's name by hand; the compiler checks only the member, so
    // renaming one leaves its string as it was.
    r.add<SC>("SoundController")
        .wire("m_BGM", &SC::m_BGM)
        .wire("m_Click", &SC::m_Click)
        .wire("m_Money", &SC::m_Money)
        .wire("m_MoneyFall", &SC::m_MoneyFall)
        .wire("m_MoneySplash", &SC::m_MoneySplash)
        .wire("m_Chest", &SC::m_Chest)
        .wire("m_ChestPick", &SC::m_ChestPick)
        .wire("m_GoldChest", &SC::m_GoldChest)
        .wire("m_Treasure", &SC::m_Treasure)
        .wire("m_Step", &SC::m_Step)
        .wire("m_Jump", &SC::m_Jump)
        .wire("m_Good", &SC::m_Good)
        .wire("m_Skill", &SC::m_Skill)
        .wire("m_PetAttack", &SC::m_PetAttack)
        .wire("m_Swing", &SC::m_Swing)
        .wire("m_Hit", &SC::m_Hit)
        .wire("m_HitCritical", &SC::m_HitCritical);
}

} // namespace hs
