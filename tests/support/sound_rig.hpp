#pragma once
// The game's sound layout on the real economy in a test scene, the other controllers faked
// or stood in, every call to the audio device recorded (or sent to a sink the test gives).

#include "economy/balance_controller.hpp"
#include "engine/audio_source.hpp"
#include "engine/scene.hpp"
#include "scene/layout_types.hpp"
#include "scene/stand_ins.hpp"
#include "services/sound_controller.hpp"
#include "support/economy_rig.hpp"
#include "support/recording_fakes.hpp"
#include "support/shipped_layouts.hpp"

#include <algorithm>
#include <memory>
#include <string>

namespace hs::test {

class SoundRig {
public:
    // sink: where the sounds go (the rig's recording one unless given).
    explicit SoundRig(std::shared_ptr<platform::MemoryPrefsStore> store = nullptr,
                      engine::AudioSink* sink = nullptr) {
        platform::log::setMinLevel(platform::LogLevel::Warning);
        ScriptTool::ResetForTesting();
        ScriptTool::m_iLanguage = ENGLISH;
        if (store)
            services.prefs = *store;
        addShippedLayouts(services.assets);
        engine::Services s = services.services();
        s.audio = sink != nullptr ? sink : &this->sink;
        scene = std::make_unique<engine::Scene>(s, 1, "sound-test");
        balance = &addTestEconomy(*scene, services);
        scene->createObject(names::kPlayer).addComponent<FakeHero>();
        scene->createObject(names::kPet).addComponent<FakePets>();
        scene->createObject(names::kBattleUI).addComponent<FakeHud>();
        scene->createObject(names::kConnection).addComponent<FakeConnection>();
        scene->createObject(names::kConfiguration).addComponent<FakeConfiguration>();
        scene->createObject(names::kAnalytics).addComponent<RecordingAnalytics>();
        AddSound(*scene, gameLayoutTypes());
        AddStandIns(*scene);
        scene->runSetUp();
        sound = &scene->require<SoundController>(names::kSound);
        this->sink.calls.clear();
    }
    ~SoundRig() {
        scene.reset();
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }

    GameSaveData& data() { return balance->data; }
    // The clip the call started, empty when it started none.
    std::string started(SOUND eType) {
        const std::uint64_t before = sound->PlayedCount();
        sound->PlaySound(eType);
        if (sound->PlayedCount() == before)
            return {};
        const std::string recent = sound->RecentSounds();
        return recent.substr(recent.rfind(' ') + 1);
    }
    int playsOf(const engine::AudioSource& source) const {
        const std::string line = "play " + std::to_string(source.voice()) + " ";
        return static_cast<int>(std::count_if(sink.calls.begin(), sink.calls.end(),
                                              [&](const std::string& c) { return c.rfind(line, 0) == 0; }));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            scene->Frame(1.0f / 60.0f);
    }

    engine::HeadlessServices services{7};
    engine::RecordingAudioSink sink;
    std::unique_ptr<engine::Scene> scene;
    BalanceController* balance = nullptr;
    SoundController* sound = nullptr;
};

} // namespace hs::test
