/*
 * Checks when the sound controller starts, stops and silences its clips, with a rig that records
 * what reaches the sound sink. Tests that depend on the view write it to the balance controller
 * first, then ask for a sound and read the started clip or the audio source. Effects go through
 * PlaySound and obey the view and the effects flag; the skill music goes through PlayEventBGM and
 * obeys the music flag. Both flags live in the save data, so one test carries them through a store
 * into a second rig. The last test builds a bare scene instead, to see unwired sources reported.
 */
#include "engine/audio_source.hpp"
#include "scene/stand_ins.hpp"
#include "support/economy_rig.hpp"
#include "support/sound_rig.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs {
namespace {

using test::SoundRig;

TEST(SoundController, EachSoundPlaysOnlyInItsViewAndNotWhenEffectsAreMuted) {
    struct Case {
        SOUND eType;
        VIEW_MODES eView;
        bool bMuted;
        const char* clip; // the clip started (a prefix for the two-entry sounds), "" for none
    };
    const Case cases[] = {
        {CLICK, VIEW_MAIN, false, "click"},
        {CLICK, VIEW_TOWER, false, "click"},
        {CLICK, VIEW_MAIN, true, ""},
        {STEP, VIEW_MAIN, false, "step"},
        {STEP, VIEW_TOWER, false, ""},
        {JUMP, VIEW_TOWER, false, "jump"},
        {JUMP, VIEW_MAIN, false, ""},
        {SWING, VIEW_MAIN, false, "swing_"},
        {SWING, VIEW_TOWER, false, ""},
        {MONSTER_HIT, VIEW_MAIN, false, "hit_"},
        {MONSTER_CRITICAL, VIEW_MAIN, false, "hit_critical_"},
        {MONSTER_CRITICAL, VIEW_MAIN, true, ""},
        {MONEY, VIEW_TOWER, false, "money"},
        {MONEY, VIEW_MAIN, false, ""},
        {MONEY_OFFLINE, VIEW_MAIN, false, "money"},
        {MONEY_OFFLINE, VIEW_TOWER, false, "money"},
        {MONEYFALL, VIEW_TOWER, false, "moneyfall"},
        {MONEYFALL, VIEW_MAIN, false, ""},
        {MONEYSPLASH, VIEW_TOWER, false, "moneysplash"},
        {CHEST, VIEW_MAIN, false, "chest"},
        {CHEST, VIEW_TOWER, false, ""},
        {CHEST_PICK, VIEW_MAIN, false, "chest_pick"},
        {GOLDCHEST, VIEW_MAIN, false, "goldchest"},
        {GOLDCHEST, VIEW_TOWER, false, ""},
        {TREASURE, VIEW_TOWER, false, "treasure"},
        {TREASURE, VIEW_MAIN, true, ""},
        {GOOD, VIEW_MAIN, false, "good"},
        {GOOD, VIEW_TOWER, false, "good"},
        {SKILL, VIEW_MAIN, false, ""}, // music, not an effect
        {PET_ATTACK1, VIEW_MAIN, false, "pet_attack_0"},
        {PET_ATTACK2, VIEW_MAIN, false, "pet_attack_1"},
        {PET_ATTACK2, VIEW_TOWER, false, ""},
        {static_cast<SOUND>(18), VIEW_MAIN, false, ""},
        {static_cast<SOUND>(-1), VIEW_TOWER, false, ""},
    };
    SoundRig rig;
    for (const Case& c : cases) {
        // The rig is shared by the whole table, so each row writes both the view and the mute
        // flag; otherwise a muted row would silence the rows after it.
        rig.balance->m_eViewMode = c.eView;
        rig.data().m_bSoundMuted = c.bMuted;
        const std::string clip = rig.started(c.eType);
        const std::string want = c.clip;
        // A trailing underscore marks a prefix: "swing_" accepts swing_0 or swing_1. Comparing
        // whole names keeps "hit_" from accepting hit_critical_0.
        const bool pair = !want.empty() && want.back() == '_';
        SCOPED_TRACE("sound " + std::to_string(c.eType) +
                     (c.eView == VIEW_TOWER ? " in the tower" : " in battle") + (c.bMuted ? ", muted" : ""));
        if (pair)
            EXPECT_TRUE(clip == want + "0" || clip == want + "1") << clip;
        else
            EXPECT_EQ(clip, want);
    }
}

TEST(SoundController, RainOfGoldIsNotRestartedAChestIsAndCollectedGoldCutsTheChest) {
    SoundRig rig;
    SoundController& s = *rig.sound;
    rig.balance->m_eViewMode = VIEW_TOWER;
    s.PlaySound(MONEYFALL);
    // Time passes between the two requests, so the second one arrives while the clip is already
    // under way.
    rig.frames(10);
    s.PlaySound(MONEYFALL);
    EXPECT_EQ(rig.playsOf(*s.m_MoneyFall), 1) << "asked again while it falls, it goes on";
    s.StopSound(MONEYFALL);
    EXPECT_FALSE(s.m_MoneyFall->isPlaying());
    s.PlaySound(MONEYFALL);
    EXPECT_EQ(rig.playsOf(*s.m_MoneyFall), 2);

    rig.balance->m_eViewMode = VIEW_MAIN;
    s.PlaySound(CHEST);
    rig.frames(2);
    // Dropping the earlier calls leaves just those of the second request, so the exact
    // stop-then-play order on the chest's voice can be compared.
    rig.sink.calls.clear();
    s.PlaySound(CHEST);
    const std::string voice = std::to_string(s.m_Chest->voice());
    EXPECT_EQ(rig.sink.calls, (std::vector<std::string>{"stop " + voice, "play " + voice + " chest"}));
    EXPECT_EQ(s.m_Chest->playbackTime(), 0.0f);

    // MONEY is silent in battle, so the view has to change before it can cut the chest, which was
    // started in the battle view.
    rig.balance->m_eViewMode = VIEW_TOWER;
    s.PlaySound(MONEY);
    EXPECT_FALSE(s.m_Chest->isPlaying());
    EXPECT_TRUE(s.m_Money->isPlaying());
}

TEST(SoundController, TheTwoEntrySoundsUseBothAndLeaveTheGameRandomAlone) {
    SoundRig rig;
    rig.balance->m_eViewMode = VIEW_MAIN;
    int swings[2] = {0, 0};
    for (int i = 0; i < 200; ++i) {
        const std::string clip = rig.started(SWING);
        ASSERT_TRUE(clip == "swing_0" || clip == "swing_1") << clip;
        // The last character is the entry number, '0' or '1'. The assertion above keeps the index
        // inside the two counters.
        ++swings[clip.back() - '0'];
    }
    // An even pick over 200 swings averages 100 for each clip, so a floor of 60 leaves wide room
    // for chance yet still catches a clip that is rarely chosen.
    EXPECT_GT(swings[0], 60);
    EXPECT_GT(swings[1], 60);
    // An untouched rig shows where the random sequence begins. If a swing drew from the game's
    // source, the first rig would be up to 200 draws ahead and the next numbers would differ.
    SoundRig fresh;
    EXPECT_EQ(rig.services.random.nextU64(), fresh.services.random.nextU64())
        << "playing sounds moved the game's random numbers";
}

TEST(SoundController, SkillMusicPlaysOverTheSilencedBackgroundAndStops) {
    SoundRig rig;
    SoundController& s = *rig.sound;
    ASSERT_TRUE(s.m_BGM->isPlaying()) << "the background starts at set-up";
    ASSERT_FALSE(s.m_BGM->mute());

    s.PlayEventBGM(SKILL);
    EXPECT_TRUE(s.m_Skill->isPlaying());
    EXPECT_TRUE(s.m_BGM->isPlaying()) << "the background runs on silently";
    EXPECT_TRUE(s.m_BGM->mute());
    s.PlayEventBGM(SKILL); // the skill icons ask again every refresh
    EXPECT_EQ(rig.playsOf(*s.m_Skill), 1);
    // A click is not event music, so PlayEventBGM ignores it even though PlaySound would play it
    // in this view.
    s.PlayEventBGM(CLICK);
    EXPECT_EQ(rig.playsOf(*s.m_Click), 0);

    // Effects stay muted from here to the end of the test, so the later skill music starts show
    // that this flag does not hold it back.
    s.MuteSound(true);
    EXPECT_TRUE(s.m_Skill->isPlaying()) << "the skill music follows the music setting";
    // Stopping the skill track also lifts the mute on the background, which was running all along
    // and needs no restart.
    s.StopSound(SKILL);
    EXPECT_FALSE(s.m_Skill->isPlaying());
    EXPECT_TRUE(s.m_BGM->isPlaying());
    EXPECT_FALSE(s.m_BGM->mute());

    // Effects muted: skill music still starts. Music muted: it does not, and both stop.
    s.PlayEventBGM(SKILL);
    EXPECT_TRUE(s.m_Skill->isPlaying());
    s.MuteBGM(true);
    EXPECT_FALSE(s.m_Skill->isPlaying());
    EXPECT_FALSE(s.m_BGM->isPlaying());
    // A request made while the music is muted is dropped.
    s.PlayEventBGM(SKILL);
    EXPECT_FALSE(s.m_Skill->isPlaying());

    // Music back on while a timed skill runs: both tracks, the background silent.
    rig.data().m_fSkillTimer[2] = 4.0f;
    // No new PlayEventBGM call is made here: with 4 seconds left on a skill timer, turning the
    // music on brings the skill track back by itself.
    s.MuteBGM(false);
    EXPECT_TRUE(s.m_BGM->isPlaying());
    EXPECT_TRUE(s.m_BGM->mute());
    EXPECT_TRUE(s.m_Skill->isPlaying());
}

TEST(SoundController, MutingEffectsStopsWhatPlaysAndStartsNothingWhenTurnedBackOn) {
    SoundRig rig;
    SoundController& s = *rig.sound;
    rig.balance->m_eViewMode = VIEW_TOWER;
    s.PlaySound(MONEYFALL);
    // Both clips are allowed in the tower and run together, so muting has to stop more than the
    // latest one.
    s.PlaySound(TREASURE);
    s.MuteSound(true);
    EXPECT_TRUE(rig.data().m_bSoundMuted);
    EXPECT_FALSE(s.m_MoneyFall->isPlaying());
    EXPECT_FALSE(s.m_Treasure->isPlaying());
    EXPECT_TRUE(s.m_BGM->isPlaying()) << "the music has its own setting";
    s.MuteSound(false);
    EXPECT_FALSE(s.m_MoneyFall->isPlaying());
}

TEST(SoundController, BothMuteFlagsAreSavedKeptByAResetAndAppliedWhenTheGameLoads) {
    auto store = std::make_shared<platform::MemoryPrefsStore>();
    {
        SoundRig rig(store);
        rig.sound->MuteBGM(true);
        rig.sound->MuteSound(true);
        // The reset comes before the save, so the flags that reach the store are the ones that
        // survived it.
        rig.balance->ResetPlayData();
        EXPECT_TRUE(rig.data().m_bBGMMuted);
        EXPECT_TRUE(rig.data().m_bSoundMuted);
        rig.balance->SavePlayData(true);
        *store = rig.services.prefs;
    }
    // The first rig is gone by now, so the flags read here can only have come through the store.
    SoundRig loaded(store);
    EXPECT_TRUE(loaded.data().m_bBGMMuted);
    EXPECT_TRUE(loaded.data().m_bSoundMuted);
    EXPECT_FALSE(loaded.sound->m_BGM->isPlaying()) << "muted music does not start with the game";
    // A click plays in both views, so silence here comes from the loaded effects flag and not from
    // the view.
    EXPECT_EQ(loaded.started(CLICK), "");
    loaded.sound->MuteBGM(false);
    EXPECT_TRUE(loaded.sound->m_BGM->isPlaying());
    EXPECT_FALSE(loaded.data().m_bBGMMuted);
}

TEST(SoundController, ASourceLeftUnwiredIsNamedAtSetUp) {
    engine::HeadlessServices services;
    engine::Scene scene(services.services(), 1, "sound-test");
    // The component is added with none of its sources assigned, and the fault is expected at
    // set-up, not when a sound is first played.
    scene.createObject(names::kSound).addComponent<SoundController>();
    try {
        scene.runSetUp();
        FAIL() << "a sound controller without sources started";
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("m_BGM"), std::string::npos) << e.what();
        // One message has to name both a single source and the second entry of a pair, so the
        // check cannot stop at the first gap it finds.
        EXPECT_NE(std::string(e.what()).find("m_HitCritical[1]"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace hs
