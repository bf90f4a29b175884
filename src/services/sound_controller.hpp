#pragma once
// SoundController ("SoundController"): plays every sound of the game by its kind, with the
// view each may play in, keeps the skill music over a silenced background, and applies the
// player's two mute settings kept in the saved game.

#include "engine/component.hpp"
#include "engine/layout.hpp"
#include "faces/game_enums.hpp"
#include "faces/sound_controller_face.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace hs {

namespace engine {
class AudioSource;
class ConsoleRegistry;
class Scene;
} // namespace engine

class BalanceController;

class SoundController : public engine::Component, public SoundControllerFace {
public:
    // How many of the latest started clips the console shows.
    static constexpr std::size_t RECENT_SOUNDS = 16;

    void OnCreate() override;
    void OnStart() override;

    void PlaySound(SOUND eType) override;
    void PlayEventBGM(SOUND eType) override;
    void StopSound(SOUND eType) override;
    void MuteBGM(bool bFlag) override;
    void MuteSound(bool bFlag) override;
    void UpdateMuteSetting() override;

    // The clips started lately, oldest first, separated by spaces ("click swing_1 hit_0").
    std::string RecentSounds() const;
    // Every clip started since the scene began.
    std::uint64_t PlayedCount() const { return m_ulPlayed; }

    // Wired in the layout, one clip each.
    engine::AudioSource* m_BGM = nullptr;
    engine::AudioSource* m_Click = nullptr;
    engine::AudioSource* m_Money = nullptr;
    engine::AudioSource* m_MoneyFall = nullptr;
    engine::AudioSource* m_MoneySplash = nullptr;
    engine::AudioSource* m_Chest = nullptr;
    engine::AudioSource* m_ChestPick = nullptr;
    engine::AudioSource* m_GoldChest = nullptr;
    engine::AudioSource* m_Treasure = nullptr;
    engine::AudioSource* m_Step = nullptr;
    engine::AudioSource* m_Jump = nullptr;
    engine::AudioSource* m_Good = nullptr;
    engine::AudioSource* m_Skill = nullptr;
    std::array<engine::AudioSource*, 2> m_PetAttack{};
    std::array<engine::AudioSource*, 2> m_Swing{};
    std::array<engine::AudioSource*, 2> m_Hit{};
    std::array<engine::AudioSource*, 2> m_HitCritical{};

private:
    void RegisterConsole(engine::ConsoleRegistry& console);
    bool InView(SOUND eType) const;
    engine::AudioSource* Source(SOUND eType);
    // Entry 0 or 1 with equal chance, from a sequence of its own: the sounds a run makes
    // must not move the game's random numbers.
    engine::AudioSource* Either(const std::array<engine::AudioSource*, 2>& sources);
    void Start(engine::AudioSource& source);
    void Stop(engine::AudioSource* source);

    BalanceController* m_BalanceController = nullptr;
    std::uint32_t m_uPickState = 0;
    std::array<const engine::AudioSource*, RECENT_SOUNDS> m_Recent{};
    std::uint64_t m_ulPlayed = 0;
};

inline constexpr const char* kSoundLayout = "layouts/sound.xml";

// Builds the sound controller and its audio sources from the sound layout.
engine::LayoutInstance AddSound(engine::Scene& scene, const engine::LayoutRegistry& types);

// The component types of the sound layout: the controller and the audio sources it wires.
void RegisterSoundLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
