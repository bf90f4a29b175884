/*
 * Decides whether and how each game sound starts, from a rule table, the current view and the two
 * saved mute flags. OnStart checks the wiring, fetches the economy and starts the music; until
 * then the playing and muting calls do nothing. PlaySound handles effects, PlayEventBGM and
 * StopSound swap the background for the skill music, and UpdateMuteSetting brings the sources in
 * line with the flags. Every start passes through Start, which feeds the history shown in the
 * console.
 */
#include "services/sound_controller.hpp"

#include "economy/balance_controller.hpp"
#include "engine/audio_source.hpp"
#include "engine/console_registry.hpp"
#include "engine/layout.hpp"
#include "engine/scene.hpp"
#include "faces/scene_names.hpp"

#include <string_view>

namespace hs {

namespace {

// Where a sound may be heard: Battle means VIEW_MAIN and Tower VIEW_TOWER, while Never keeps a
// kind out of PlaySound altogether.
enum class View { Any, Battle, Tower, Never };

// What PlaySound does with the source before starting it.
enum class Mode {
    Play,              // from the beginning, also over itself
    Restart,           // stop, then play
    UnlessPlaying,     // a loop-like rain that must not stutter when asked again
    StopChestThenPlay, // gold collected in the tower cuts a chest still landing
};

// One row of the table below, which is indexed by the SOUND value itself. A new kind needs its row
// at the same position, or every later kind takes its neighbour's rule.
struct SoundRule {
    View view;
    Mode mode;
};

// By SOUND value.
constexpr SoundRule kRules[] = {
    {View::Any, Mode::Play},                // CLICK
    {View::Battle, Mode::Play},             // STEP
    {View::Tower, Mode::Play},              // JUMP
    {View::Battle, Mode::Play},             // SWING
    {View::Battle, Mode::Play},             // MONSTER_HIT
    {View::Battle, Mode::Play},             // MONSTER_CRITICAL
    {View::Tower, Mode::StopChestThenPlay}, // MONEY
    {View::Any, Mode::Play},                // MONEY_OFFLINE
    {View::Tower, Mode::UnlessPlaying},     // MONEYFALL
    {View::Tower, Mode::Play},              // MONEYSPLASH
    {View::Battle, Mode::Restart},          // CHEST
    {View::Battle, Mode::Restart},          // CHEST_PICK
    {View::Battle, Mode::Restart},          // GOLDCHEST
    {View::Any, Mode::Restart},             // TREASURE
    {View::Any, Mode::Play},                // GOOD
    {View::Never, Mode::Play},              // SKILL: music, started by PlayEventBGM
    {View::Battle, Mode::Play},             // PET_ATTACK1
    {View::Battle, Mode::Play},             // PET_ATTACK2
};
constexpr auto kSoundKinds = static_cast<std::int32_t>(std::size(kRules));

// Must pass before a kind is used as an index into kRules, which has no bounds check of its own.
bool known(SOUND eType) {
    return eType >= 0 && eType < kSoundKinds;
}

// The timed skills are the first four timers.
constexpr std::size_t kTimedSkills = 4;

} // namespace

void SoundController::OnCreate() {
    RegisterConsole(scene().console());
}

// Collects every unwired source before throwing, so one error names them all, with pair entries
// shown like m_Swing[1].
void SoundController::OnStart() {
    engine::Scene& s = scene();
    const std::pair<const char*, engine::AudioSource*> single[] = {{"m_BGM", m_BGM},
                                                                   {"m_Click", m_Click},
                                                                   {"m_Money", m_Money},
                                                                   {"m_MoneyFall", m_MoneyFall},
                                                                   {"m_MoneySplash", m_MoneySplash},
                                                                   {"m_Chest", m_Chest},
                                                                   {"m_ChestPick", m_ChestPick},
                                                                   {"m_GoldChest", m_GoldChest},
                                                                   {"m_Treasure", m_Treasure},
                                                                   {"m_Step", m_Step},
                                                                   {"m_Jump", m_Jump},
                                                                   {"m_Good", m_Good},
                                                                   {"m_Skill", m_Skill}};
    std::string missing;
    for (const auto& [name, source] : single)
        if (source == nullptr)
            missing += std::string(missing.empty() ? "" : ", ") + name;
    const std::pair<const char*, const std::array<engine::AudioSource*, 2>*> pairs[] = {
        {"m_PetAttack", &m_PetAttack},
        {"m_Swing", &m_Swing},
        {"m_Hit", &m_Hit},
        {"m_HitCritical", &m_HitCritical}};
    for (const auto& [name, sources] : pairs)
        for (std::size_t i = 0; i < sources->size(); ++i)
            if ((*sources)[i] == nullptr)
                missing += std::string(missing.empty() ? "" : ", ") + name + "[" + std::to_string(i) + "]";
    if (!missing.empty())
        throw engine::SceneError("scene '" + s.name() + "': " + names::kSound +
                                 " has no audio source wired for " + missing);
    // Set only after the wiring check has passed. The other methods rely on this: they test just
    // this pointer and then use the sources without null checks.
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    UpdateMuteSetting();
}

// Expects a kind that known() has accepted and a balance controller that is set; PlaySound checks
// both first.
bool SoundController::InView(SOUND eType) const {
    switch (kRules[eType].view) {
    case View::Any:
        return true;
    case View::Battle:
        return m_BalanceController->m_eViewMode == VIEW_MAIN;
    case View::Tower:
        return m_BalanceController->m_eViewMode == VIEW_TOWER;
    case View::Never:
        return false;
    }
    return false;
}

engine::AudioSource* SoundController::Either(const std::array<engine::AudioSource*, 2>& sources) {
    // A counter through a mixing function: every pick is as likely as a coin's.
    m_uPickState += 0x9E3779B9u;
    // Only the copy is mixed; m_uPickState keeps its plain count. The step is odd, so the counter
    // passes through all 32-bit values before it repeats.
    std::uint32_t z = m_uPickState;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    // The shifts above fold high bits into the low ones, so the lowest bit depends on more than
    // whether the counter is odd or even.
    return sources[z & 1u];
}

// Not a pure lookup: swings and hits advance the pick state, so a caller should ask once and keep
// the answer. Two calls for the same kind may give different sources.
engine::AudioSource* SoundController::Source(SOUND eType) {
    switch (eType) {
    case CLICK:
        return m_Click;
    case STEP:
        return m_Step;
    case JUMP:
        return m_Jump;
    case SWING:
        return Either(m_Swing);
    case MONSTER_HIT:
        return Either(m_Hit);
    case MONSTER_CRITICAL:
        return Either(m_HitCritical);
    case MONEY:
    case MONEY_OFFLINE:
        return m_Money;
    case MONEYFALL:
        return m_MoneyFall;
    case MONEYSPLASH:
        return m_MoneySplash;
    case CHEST:
        return m_Chest;
    case CHEST_PICK:
        return m_ChestPick;
    case GOLDCHEST:
        return m_GoldChest;
    case TREASURE:
        return m_Treasure;
    case GOOD:
        return m_Good;
    case SKILL:
        return m_Skill;
    case PET_ATTACK1:
        return m_PetAttack[0];
    case PET_ATTACK2:
        return m_PetAttack[1];
    }
    return nullptr;
}

void SoundController::Start(engine::AudioSource& source) {
    source.play();
    // The history is a ring: with 16 slots, the 17th start finds m_ulPlayed at 16 and overwrites
    // slot 0, the oldest entry.
    m_Recent[m_ulPlayed % RECENT_SOUNDS] = &source;
    ++m_ulPlayed;
}

void SoundController::Stop(engine::AudioSource* source) {
    if (source != nullptr)
        source->stop();
}

void SoundController::PlaySound(SOUND eType) {
    // The economy may ask before set-up (a new game's reset); nothing plays then.
    if (m_BalanceController == nullptr || !known(eType))
        return;
    // Comes before Source(), so a muted or out-of-view sound does not use up a pick.
    if (m_BalanceController->data.m_bSoundMuted || !InView(eType))
        return;
    engine::AudioSource* source = Source(eType);
    if (source == nullptr)
        return;
    switch (kRules[eType].mode) {
    case Mode::Play:
        break;
    case Mode::Restart:
        source->stop();
        break;
    case Mode::UnlessPlaying:
        if (source->isPlaying())
            return;
        break;
    case Mode::StopChestThenPlay:
        // Cuts only m_Chest; the pick-up and gold chest sounds play on.
        Stop(m_Chest);
        break;
    }
    Start(*source);
}

// Starts the skill music, which counts as music: it obeys the background mute flag and ignores
// both the sound mute and the view.
void SoundController::PlayEventBGM(SOUND eType) {
    if (m_BalanceController == nullptr || eType != SKILL)
        return;
    // If the skill music is already playing it carries on, so a second skill does not restart it.
    if (m_BalanceController->data.m_bBGMMuted || m_Skill->isPlaying())
        return;
    // Muted rather than stopped, so StopSound can bring the background back by unmuting it.
    m_BGM->setMute(true);
    Start(*m_Skill);
}

// Acts only on the skill music and the falling money; other kinds are ignored and play to their
// end.
void SoundController::StopSound(SOUND eType) {
    if (m_BalanceController == nullptr)
        return;
    if (eType == SKILL) {
        // The background is unmuted only when skill music was really playing. If muting had
        // stopped both, nothing happens here, and UpdateMuteSetting sets the mute afresh when
        // music is switched on again.
        if (m_Skill->isPlaying()) {
            m_Skill->stop();
            m_BGM->setMute(false);
        }
    } else if (eType == MONEYFALL) {
        m_MoneyFall->stop();
    }
}

void SoundController::MuteBGM(bool bFlag) {
    if (m_BalanceController == nullptr)
        return;
    // Written straight into the saved game's data, then applied to the sources, so the flag and
    // what is heard change together.
    m_BalanceController->data.m_bBGMMuted = bFlag;
    UpdateMuteSetting();
}

void SoundController::MuteSound(bool bFlag) {
    if (m_BalanceController == nullptr)
        return;
    m_BalanceController->data.m_bSoundMuted = bFlag;
    UpdateMuteSetting();
}

// Can be called repeatedly: music that is already playing is left alone, and it starts only when
// the flag allows it and the background is not playing.
void SoundController::UpdateMuteSetting() {
    if (m_BalanceController == nullptr)
        return;
    const GameSaveData& data = m_BalanceController->data;
    if (data.m_bBGMMuted) {
        m_BGM->stop();
        m_Skill->stop();
    } else if (!m_BGM->isPlaying()) {
        // Skill music must resume if a timed skill is still running. With timers of 0, 12.5, 0 and
        // 0 seconds the second one makes this true, so the background starts muted with the skill
        // music over it. The loop also stops at the end of the timer list, should it hold fewer
        // than four.
        bool bSkill = false;
        for (std::size_t i = 0; i < kTimedSkills && i < data.m_fSkillTimer.size(); ++i)
            bSkill = bSkill || data.m_fSkillTimer[i] > 0.0f;
        // Set before the start, so the background is not heard for a moment under the skill music,
        // and a mute left from an earlier skill is cleared.
        m_BGM->setMute(bSkill);
        Start(*m_BGM);
        if (bSkill)
            Start(*m_Skill);
    }
    // Cuts effects already sounding. Unmuting needs no counterpart, because PlaySound reads the
    // flag at each call.
    if (data.m_bSoundMuted) {
        // m_BGM and m_Skill are left out on purpose, as they follow the background flag.
        for (engine::AudioSource* source : {m_Click, m_Money, m_MoneyFall, m_MoneySplash, m_Chest,
                                            m_ChestPick, m_GoldChest, m_Treasure, m_Step, m_Jump, m_Good})
            source->stop();
        for (const auto* sources : {&m_PetAttack, &m_Swing, &m_Hit, &m_HitCritical})
            for (engine::AudioSource* source : *sources)
                source->stop();
    }
}

std::string SoundController::RecentSounds() const {
    std::string out;
    // The comparison keeps the unsigned subtraction from wrapping below zero. After 20 starts this
    // gives 4, so the loop reads slots 4 to 15 and then 0 to 3, oldest first.
    const std::uint64_t first = m_ulPlayed > RECENT_SOUNDS ? m_ulPlayed - RECENT_SOUNDS : 0;
    for (std::uint64_t i = first; i < m_ulPlayed; ++i) {
        if (!out.empty())
            out += ' ';
        out += m_Recent[i % RECENT_SOUNDS]->clip;
    }
    return out;
}

// Runs in OnCreate, before OnStart has checked the wiring or fetched the economy, so the getters
// that use those pointers test them and answer false until they are set.
void SoundController::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(names::kSound);
    c.getter("m_bBGMMuted", [this] { return m_BalanceController && m_BalanceController->data.m_bBGMMuted; });
    c.getter("m_bSoundMuted",
             [this] { return m_BalanceController && m_BalanceController->data.m_bSoundMuted; });
    c.getter("m_BGM.isPlaying", [this] { return m_BGM && m_BGM->isPlaying(); });
    c.getter("m_BGM.mute", [this] { return m_BGM && m_BGM->mute(); });
    c.getter("m_Skill.isPlaying", [this] { return m_Skill && m_Skill->isPlaying(); });
    c.getter("m_MoneyFall.isPlaying", [this] { return m_MoneyFall && m_MoneyFall->isPlaying(); });
    c.getter("RecentSounds", [this] { return RecentSounds(); });
    c.getter("PlayedCount", [this] { return m_ulPlayed; });
    c.operation("PlaySound", [this](SOUND eType) { PlaySound(eType); });
    c.operation("PlayEventBGM", [this](SOUND eType) { PlayEventBGM(eType); });
    c.operation("StopSound", [this](SOUND eType) { StopSound(eType); });
    c.operation("MuteBGM", [this](bool bFlag) { MuteBGM(bFlag); });
    c.operation("MuteSound", [this](bool bFlag) { MuteSound(bFlag); });
    c.operation("UpdateMuteSetting", [this] { UpdateMuteSetting(); });
}

engine::LayoutInstance AddSound(engine::Scene& scene, const engine::LayoutRegistry& types) {
    return engine::loadLayout(scene, kSoundLayout, types);
}

} // namespace hs
