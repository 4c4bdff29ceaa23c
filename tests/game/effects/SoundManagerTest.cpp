// The sound manager on a small rig of its own: a handful of one-shot sources and plain clips of
// known lengths, so every source's state can be read directly.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/effects/SoundManager.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using game::SoundManager;

// Samples per second, used to turn a clip's length into a sample count: 2 seconds become 16000
// samples, all zero.
constexpr int kRate = 8000;

// Builds the manager with as many sources, effects and tracks as a test asks for, and keeps plain
// pointers to them so a test can compare what a source holds with what it was meant to get.
struct SoundRig {
    engine::Scene scene;
    // Held by pointer so that a clip stays at its address while this list grows; the effect and
    // music lists refer to the same clips.
    std::vector<std::unique_ptr<AudioClip>> owned;
    std::vector<AudioSource*> oneShots;
    AudioSource* loop = nullptr;
    SoundManager* sound = nullptr;
    std::vector<const AudioClip*> effects, music;

    SoundRig(int sources, int effectClips, int tracks) {
        engine::GameObject& object = scene.CreateObject("Sound");
        sound = &object.AddComponent<SoundManager>();
        for (int i = 0; i < sources; ++i) oneShots.push_back(&object.AddComponent<AudioSource>());
        loop = &object.AddComponent<AudioSource>();
        loop->SetLoop(true);
        sound->musicAS = &object.AddComponent<AudioSource>();
        sound->musicAS->SetLoop(true);
        // The looping source is passed apart from the one-shots, and the music source is set
        // directly on the manager, which lets the tests watch the three kinds separately.
        sound->SetSources(loop, oneShots);
        // The lengths matter to the tests: effects last 2 seconds, so running 2.1 seconds ends
        // them, and tracks last 5, longer than any test runs.
        for (int i = 0; i < effectClips; ++i) effects.push_back(&Clip("effect" + std::to_string(i), 2));
        for (int i = 0; i < tracks; ++i) music.push_back(&Clip("track" + std::to_string(i), 5));
        SoundManager::NamedClips named{&Clip("click", 1), &Clip("error", 1), &Clip("magicSmall", 1),
                                       &Clip("magicBig", 1)};
        sound->SetClips(named, effects, music);
        sound->InitialSetup();
        scene.Frame(0.01f);  // the sources begin
    }

    const AudioClip& Clip(const std::string& name, float seconds) {
        owned.push_back(std::make_unique<AudioClip>(name, std::vector<float>(static_cast<std::size_t>(seconds * kRate)), kRate));
        return *owned.back();
    }

    // Frames of a tenth of a second (the scene caps a single frame's length).
    void Run(float seconds) {
        // The small margin stops rounding in the summed time from adding a frame: 0.5 seconds
        // gives five frames, at 0, 0.1, 0.2, 0.3 and 0.4.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) scene.Frame(0.1f);
    }

    // Counts the one-shots alone; the looping and the music source are checked on their own.
    int PlayingOneShots() const {
        int n = 0;
        for (const AudioSource* s : oneShots) n += s->isPlaying() ? 1 : 0;
        return n;
    }
};

TEST(SoundManager, ASoundFindingEverySourceBusyIsDroppedAndCutsNothingOff) {
    SoundRig rig(3, 7, 1);
    for (int id : {0, 1, 2}) rig.sound->PlaySound(id);
    ASSERT_EQ(rig.PlayingOneShots(), 3);
    // Long enough to pass the 0.4 second mark checked below, and well short of the 2 second clips'
    // end.
    rig.Run(0.5f);
    EXPECT_EQ(rig.sound->GetFreeSoundAudioSource(), nullptr);

    rig.sound->PlaySound(3, 1.0f, true);
    for (int i = 0; i < 3; ++i) {
        // Source i still holding effect i also shows that the sounds took the sources in list
        // order.
        EXPECT_EQ(rig.oneShots[static_cast<std::size_t>(i)]->clip(), rig.effects[static_cast<std::size_t>(i)]);
        EXPECT_GT(rig.oneShots[static_cast<std::size_t>(i)]->time(), 0.4f) << "an older sound was restarted";
    }

    // Once the first sources' clips have ended, the next sound takes the first free one.
    rig.Run(1.6f);
    // 0.5 + 1.6 = 2.1 seconds have now run, past the end of the 2 second clips. This call passes
    // the clip itself instead of an id.
    rig.sound->PlaySound(rig.effects[3], 0.3f);
    EXPECT_EQ(rig.oneShots[0]->clip(), rig.effects[3]);
    EXPECT_FLOAT_EQ(rig.oneShots[0]->volume(), 0.3f);
}

TEST(SoundManager, SoundsOffStartNoEffectNorLoopButLeaveMusicAlone) {
    SoundRig rig(3, 7, 2);
    rig.sound->PlayMusic();
    rig.sound->PlaySound(1);
    rig.sound->soundsEnabled = false;

    // Four ways to ask for a sound are tried with sounds off: by id, by clip, through a named
    // sound and as a loop.
    rig.sound->PlaySound(2);
    rig.sound->PlaySound(rig.effects[4], 1.0f, true);
    rig.sound->LittleMagicSound();
    rig.sound->PlayLoopSound(5);
    EXPECT_EQ(rig.PlayingOneShots(), 1) << "the sound started before stays, no new one starts";
    EXPECT_FALSE(rig.loop->isPlaying());
    EXPECT_TRUE(rig.sound->musicIsPlaying());
    // The first PlayMusic() takes track 1 when there are several, so finding track 0 here proves
    // that this call took effect.
    rig.sound->PlayMusic(0);
    EXPECT_EQ(rig.sound->musicAS->clip(), rig.music[0]);
}

TEST(SoundManager, RandomPitchStaysWithinTenPercentAndVariesWhileOtherwiseItIsOne) {
    SoundRig rig(1, 7, 1);
    // Both start outside the allowed range on the far side, so the first pitch read replaces them.
    float lowest = 2, highest = 0;
    for (int i = 0; i < 200; ++i) {
        // With a single source the next sound would be dropped while the last one plays, and the
        // old pitch would be read again.
        rig.oneShots[0]->Stop();
        rig.sound->PlaySound(1, 0.3f, true);
        lowest = std::min(lowest, rig.oneShots[0]->pitch());
        highest = std::max(highest, rig.oneShots[0]->pitch());
    }
    EXPECT_GE(lowest, 0.9f);
    EXPECT_LE(highest, 1.1f);
    // The full range is 0.2 wide; 200 draws must spread over more than half of it.
    EXPECT_GT(highest - lowest, 0.1f);

    rig.oneShots[0]->Stop();
    rig.sound->PlaySound(3, 1.0f);
    // The source last played at a random pitch, so this also shows that a plain sound sets the
    // pitch back to 1.
    EXPECT_FLOAT_EQ(rig.oneShots[0]->pitch(), 1);
}

TEST(SoundManager, AnIdOutsideTheClipListWritesOneLineAndPlaysNothing) {
    SoundRig rig(3, 7, 1);
    // The seven clips have ids 0 to 6, so these are the nearest ids outside on either side.
    for (int id : {7, -1}) {
        engine::LogCapture log;
        rig.sound->PlaySound(id, 0.5f, true);
        rig.sound->PlayLoopSound(id);
        // One line from the one-shot call and one from the loop call; the capture is new for each
        // id, so the counts do not add up.
        EXPECT_EQ(log.Lines().size(), 2u) << id;
    }
    EXPECT_EQ(rig.PlayingOneShots(), 0);
    EXPECT_FALSE(rig.loop->isPlaying());
}

TEST(SoundManager, MusicTakesTracksInTurnWithTheFirstOneStartingLate) {
    SoundRig rig(1, 7, 3);
    std::vector<const AudioClip*> played;
    std::vector<float> starts;
    for (int i = 0; i < 5; ++i) {
        rig.sound->PlayMusic();
        played.push_back(rig.sound->musicAS->clip());
        starts.push_back(rig.sound->musicAS->time());
    }
    // The turn moves on before it plays, so three tracks come as 1, 2, 0, 1, 2.
    EXPECT_EQ(played, (std::vector<const AudioClip*>{rig.music[1], rig.music[2], rig.music[0], rig.music[1], rig.music[2]}));
    // The late start belongs to track 0 and not to the first call, which is why 1.33 stands third.
    EXPECT_EQ(starts, (std::vector<float>{0, 0, 1.33f, 0, 0}));

    // With one track the next in turn is track 0 again, so each call starts it late.
    SoundRig single(1, 7, 1);
    for (int i = 0; i < 2; ++i) {
        single.sound->PlayMusic();
        EXPECT_EQ(single.sound->musicAS->clip(), single.music[0]);
        EXPECT_FLOAT_EQ(single.sound->musicAS->time(), 1.33f);
    }
}

TEST(SoundManager, MusicByIdIgnoresIdsPastTheTracksAndReportsNegativeOnes) {
    SoundRig rig(1, 7, 3);
    // Three tracks have ids 0 to 2, so 3 is the first one past the end.
    rig.sound->PlayMusic(3);
    EXPECT_FALSE(rig.sound->musicIsPlaying());
    // Capturing starts after the call with 3, so the single line counted below comes from -1
    // alone.
    engine::LogCapture log;
    rig.sound->PlayMusic(-1);
    EXPECT_FALSE(rig.sound->musicIsPlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
    rig.sound->PlayMusic(2);
    EXPECT_EQ(rig.sound->musicAS->clip(), rig.music[2]);
    EXPECT_FLOAT_EQ(rig.sound->musicAS->time(), 0);
}

TEST(SoundManager, MusicToggleStartsOnlyWhenSilentAndStopsAtOnce) {
    SoundRig rig(1, 7, 3);
    rig.sound->musicEnabled = false;
    rig.sound->PlayMusic();
    EXPECT_FALSE(rig.sound->musicIsPlaying()) << "music off plays nothing";

    rig.sound->MusicToggle(true);
    ASSERT_TRUE(rig.sound->musicIsPlaying());
    const AudioClip* first = rig.sound->musicAS->clip();
    rig.Run(1);
    rig.sound->MusicToggle(true);
    // Another PlayMusic() would have moved on to the next track, so the same clip and a time that
    // ran on both rule out a restart.
    EXPECT_EQ(rig.sound->musicAS->clip(), first);
    EXPECT_GT(rig.sound->musicAS->time(), 0.5f) << "a second switch-on must not restart the music";

    rig.sound->MusicToggle(false);
    EXPECT_FALSE(rig.sound->musicIsPlaying());
    EXPECT_FALSE(rig.sound->musicEnabled);
}

TEST(SoundManager, StopAllSoundsStopsEffectsAndLoopButNotMusic) {
    SoundRig rig(2, 7, 1);
    rig.sound->PlaySound(0);
    rig.sound->PlayLoopSound(1, 0.5f);
    rig.sound->PlayMusic();
    rig.sound->StopAllSounds();
    EXPECT_EQ(rig.PlayingOneShots(), 0);
    EXPECT_FALSE(rig.loop->isPlaying());
    EXPECT_TRUE(rig.sound->musicIsPlaying());

    // With no one-shots at all, the loop must still be stopped.
    SoundRig noOneShots(0, 7, 1);
    noOneShots.sound->PlayLoopSound(2);
    ASSERT_TRUE(noOneShots.loop->isPlaying());
    noOneShots.sound->StopAllSounds();
    EXPECT_FALSE(noOneShots.loop->isPlaying());
}

}  // namespace
