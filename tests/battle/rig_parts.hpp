#pragma once
// Pieces every battle test scene is made of: the real economy on the headless services and
// a sound controller that records what it is asked to play.

#include "economy/balance_controller.hpp"
#include "engine/component.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "faces/faces.hpp"
#include "faces/google_play_controller_face.hpp"

#include <vector>

namespace hs::rig {

// The real economy under "BalanceController", on the services' in-memory store, manual clock
// and seeded random source, with fixed store keys.
inline BalanceController& AddTestEconomy(engine::Scene& scene, engine::HeadlessServices& services) {
    BalanceServices economy;
    economy.store = &services.prefs;
    economy.clock = &services.clock;
    economy.random = &services.random;
    economy.integrityKeys = {"k1aaaaaa", "k2aaaaaa", "k3aaaaaa", "k4aaaaaa", "k5aaaaaa"};
    return scene.createObject(names::kBalance).addComponent<BalanceController>(std::move(economy));
}

// "SoundController" that keeps the sounds and the event music it was asked to play.
class RecordingSound : public engine::Component, public SoundControllerFace {
public:
    void PlaySound(SOUND e) override { played.push_back(e); }
    void PlayEventBGM(SOUND e) override { bgm.push_back(e); }
    void StopSound(SOUND) override {}
    int count(SOUND e) const {
        int n = 0;
        for (SOUND s : played)
            n += s == e;
        return n;
    }
    std::vector<SOUND> played;
    std::vector<SOUND> bgm;
};

} // namespace hs::rig
