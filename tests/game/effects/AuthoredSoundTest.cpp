// The sounds and music of the authored scene: its [sound] table checked at start-up, and the
// clips it synthesises.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameSceneBuilder.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

namespace {

using game::SoundManager;
using testing_support::TestGame;

// A file that can't be opened gives an empty text, which shows up in BuildErrorWith as a passage
// not found.
std::string AuthoredScene() {
    std::ifstream in(testing_support::SourceAssetsFolder() + "/scene.toml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The build error of the authored scene with `from` replaced by `to` (empty when it builds).
std::string BuildErrorWith(const std::string& from, const std::string& to) {
    std::string text = AuthoredScene();
    const std::size_t at = text.find(from);
    // Names the passage that was sought. The check does not stop the function, but replace throws
    // when given npos, so the test can't go on with an unchanged scene.
    EXPECT_NE(at, std::string::npos) << from;
    // Changes the first occurrence and no later one, so `from` must be long enough to hit the
    // intended key.
    text.replace(at, from.size(), to);
    const std::string folder = testing_support::MakeTemporaryFolder();
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the build reads it. The source assets stay untouched.
    std::ofstream(folder + "/scene.toml") << text;
    // Declared before the scene, so the scene is destroyed first, while the assets still exist.
    game::GameAssets assets;
    engine::Scene scene;
    game::SceneFiles files{folder + "/scene.toml", testing_support::SourceAssetsFolder() + "/levels.toml"};
    const std::string error = game::BuildGameScene(scene, assets, files).error;
    testing_support::RemoveFolder(folder);
    return error;
}

// Root mean square as a measure of loudness: samples of 0.5 and -0.5 give 0.5, where a plain mean
// would give 0. The clip must have samples and still hold them, as clips do when the game runs
// without an audio device.
float Rms(const engine::AudioClip& clip) {
    double sum = 0;
    for (float s : clip.ToFloat()) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.sampleCount())));
}

TEST(AuthoredSound, BadSoundTablesStopStartUpNamingTheKey) {
    // Has to match the scene's text character for character, since it is searched for as it
    // stands. The first two cases drop the seventh name and swap it for one without a recipe.
    const std::string ids = R"(soundIds = ["levelStart", "boxCollected", "wrongBox", "gate", "countUp", "crash", "finalCrash"])";
    struct Case {
        std::string from, to, expected;
    } cases[] = {
        {ids, R"(soundIds = ["levelStart", "boxCollected", "wrongBox", "gate", "countUp", "crash"])",
         "sound.soundIds: expected at least 7 recipe names (the game plays sound ids 0 to 6), found 6"},
        {ids, R"(soundIds = ["levelStart", "boxCollected", "wrongBox", "gate", "countUp", "crash", "finalBoom"])",
         "sound.recipes.finalBoom: missing"},
        {"magicBig = \"magicBig\"", "magicBig = 3", "sound.magicBig: expected a string"},
        {"frequency = 1400", "frequency = \"Q9\"", "sound.recipes.click.frequency: expected"},
    };
    for (const Case& c : cases) {
        const std::string error = BuildErrorWith(c.from, c.to);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The message must lead to the file as well as to the key.
        EXPECT_NE(error.find("scene.toml"), std::string::npos) << error;
    }
}

TEST(AuthoredSound, EffectsAreShortAndTheMusicSitsUnderThem) {
    TestGame game;
    SoundManager& sound = *SoundManager::instance;
    ASSERT_GE(sound.soundClipCount(), 7u);
    ASSERT_GE(sound.musicTrackCount(), 2u);

    std::vector<engine::AudioSource*> sources;
    sound.gameObject().GetComponentsInChildren(sources);
    float loudestMusic = 0;
    for (std::size_t i = 0; i < sound.musicTrackCount(); ++i) {
        sound.musicAS->Stop();
        sound.PlayMusic(static_cast<std::int32_t>(i));
        const engine::AudioClip& track = *sound.musicAS->clip();
        EXPECT_GT(track.length(), 4.0f) << track.name();
        loudestMusic = std::max(loudestMusic, Rms(track));
    }
    // Starts at full scale, so the first effect measured replaces it; the music's loudest starts
    // at 0 for the same reason.
    float quietestEffect = 1;
    // Ids 2 and 4, wrongBox and countUp in the scene's list, are not measured here.
    for (std::int32_t id : {0, 1, 3, 5, 6}) {
        // Silences the music source too. After PlaySound, a playing source that is not the music's
        // must then be the one with the effect.
        for (engine::AudioSource* s : sources) s->Stop();
        sound.PlaySound(id);
        const engine::AudioClip* clip = nullptr;
        for (engine::AudioSource* s : sources)
            if (s->isPlaying() && s != sound.musicAS) clip = s->clip();
        ASSERT_NE(clip, nullptr) << id;
        EXPECT_LT(clip->length(), 2.0f) << clip->name() << " is no short effect";
        quietestEffect = std::min(quietestEffect, Rms(*clip));
    }
    // Loudest against quietest, so each track has to lie below each of the measured effects.
    EXPECT_LT(loudestMusic, quietestEffect);
}

// The track the music source plays, by its index among the tracks; -1 when it plays none.
int PlayingTrack() {
    // Looks the clip up by pointer. A source that plays something outside the track list also
    // gives -1.
    const SoundManager& sound = *SoundManager::instance;
    if (!sound.musicIsPlaying()) return -1;
    for (std::size_t i = 0; i < sound.musicTrackCount(); ++i)
        if (sound.musicTrack(static_cast<std::int32_t>(i)) == sound.musicAS->clip()) return static_cast<int>(i);
    return -1;
}

TEST(AuthoredSound, TheMenuPlaysTheCalmTrackAndALevelTheDrivingOne) {
    constexpr int kCalm = 0, kDrive = 1;  // the order of sound.music
    TestGame game;
    EXPECT_EQ(PlayingTrack(), kCalm) << "on the main menu from the first frame";
    // Time for a late change of track to show; the menu must still be on the same one.
    game.Seconds(2);
    EXPECT_EQ(PlayingTrack(), kCalm);

    game.gameManager().StartGame();
    game.Frames(3);
    EXPECT_EQ(PlayingTrack(), kDrive);
    game.gameManager().PauseGame();
    game.Frames(3);
    EXPECT_EQ(PlayingTrack(), kDrive) << "the pause screen keeps the level's track";
    // Resumed first, so the switch to the menu below starts from a running level and not from the
    // pause screen.
    game.gameManager().ResumeGame();

    game.gameManager().SwitchToMainMenu();
    game.Frames(2);
    EXPECT_EQ(PlayingTrack(), kCalm);
}

// The clips most worth keeping once only: the effects the flow plays by name, and the long music.
std::vector<const engine::AudioClip*> SomeClips() {
    const SoundManager& sound = *SoundManager::instance;
    // The order is fixed, two effects and then the tracks, because the last test compares clips of
    // different games by their index.
    std::vector<const engine::AudioClip*> clips = {sound.soundMagicSmall(), sound.soundMagicBig()};
    for (std::size_t i = 0; i < sound.musicTrackCount(); ++i) clips.push_back(sound.musicTrack(static_cast<std::int32_t>(i)));
    return clips;
}

// Records the lengths in a silent game, then builds the game again with an audio device present
// and compares. The 0 given to setenv keeps a driver already chosen in the environment.
TEST(AuthoredSound, ASoundOutputHoldsTheOnlyCopyOfEachClipAndASilentRunMakesNone) {
    ::setenv("ALSOFT_DRIVERS", "null", 0);  // an output that opens on any machine
    std::vector<std::size_t> lengths;
    {
        // Lives in a block of its own, so this game is gone before the first device is made.
        TestGame game;  // no device, as in headless runs: the clips keep their samples
        for (const engine::AudioClip* clip : SomeClips()) {
            EXPECT_EQ(clip->samples().size(), clip->sampleCount()) << clip->name();
            lengths.push_back(clip->sampleCount());
        }
    }
    for (const char* output : {"", "no such output"}) {
        SCOPED_TRACE(*output ? "a device that could not be opened" : "an open device");
        // Made before the game, so that it is there when the game builds its clips. The second
        // name can't be opened, yet the samples must be gone in that run as well.
        engine::AudioDevice device(engine::AudioDevice::Mode::Default, output);
        EXPECT_EQ(device.isOpen(), !*output);
        TestGame game;
        const std::vector<const engine::AudioClip*> clips = SomeClips();
        // Stops before the loop could index past the end of either list.
        ASSERT_EQ(clips.size(), lengths.size());
        for (std::size_t i = 0; i < clips.size(); ++i) {
            EXPECT_TRUE(clips[i]->samples().empty()) << clips[i]->name();
            EXPECT_EQ(clips[i]->sampleCount(), lengths[i]) << clips[i]->name() << " keeps its length";
        }
        game.Seconds(0.5f);
        EXPECT_EQ(PlayingTrack(), 0) << "the menu's track plays on";
    }
}

TEST(AuthoredSound, MusicTracksNamedForTheScreensMustBeTracks) {
    // levelStart is a valid recipe, as the list of sound ids uses it, but it is not among the
    // tracks: being a known sound is not enough for the menu's music.
    const std::string error = BuildErrorWith("menuMusic = \"calm\"", "menuMusic = \"levelStart\"");
    EXPECT_NE(error.find("sound.menuMusic: expected one of the track names of sound.music"), std::string::npos) << error;
}

}  // namespace
