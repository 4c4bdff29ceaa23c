// The settings screen in the authored scene: opened from the main menu like a player would,
// its controls bound to the live settings, its labels, and the quit-time save of its changes.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/NumberCulture.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/UI.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

namespace {

using game::GameSettings;
using game::NumberCulture;
using game::SettingsScreen;
using game::SoundManager;
using game::UI;
using testing_support::TestGame;

// The device culture for one test, put back afterwards.
struct CultureScope {
    // Initialised before the constructor's body runs, so it holds the culture from before the
    // change.
    NumberCulture saved = NumberCulture::Current();
    explicit CultureScope(NumberCulture culture) { NumberCulture::SetCurrent(std::move(culture)); }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~CultureScope() { NumberCulture::SetCurrent(saved); }
};

struct SettingsGame {
    TestGame game;
    // Declared after `game`, whose construction sets up the instance this reference is taken from.
    SettingsScreen& settings = *SettingsScreen::instance;

    explicit SettingsGame(TestGame::Options options = {}) : game(std::move(options)) {}

    void TapOn(const engine::GameObject& element) {
        const engine::Rect r = element.GetComponent<engine::RectTransform>()->PixelRect();
        game.Press(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        game.Frames(1);
        game.Release();
        game.Frames(2);
    }
    // Asks for the whole chain of parents, not just the screen's own flag: a screen under an
    // inactive parent counts as closed.
    bool open() const { return settings.gameObject().activeInHierarchy(); }
};

TEST(SettingsScreen, OpensOverTheMainMenuAndClosesBackToIt) {
    SettingsGame g;
    g.game.GameSeconds(0.5f);
    ASSERT_FALSE(g.open());

    g.TapOn(*UI::mainMenu->gameObject().FindChild("SettingsButton"));
    ASSERT_TRUE(g.open());
    // The lower screen would start the level; the open settings screen takes that tap.
    g.TapOn(*g.settings.sensLabel->gameObject().parent());
    // Still being in the menu state shows that the tap did not pass through to the screen below.
    EXPECT_EQ(g.game.gameManager().state, game::GameManager::ApplicationState::Menu);

    g.TapOn(*g.settings.gameObject().FindChild("Card")->FindChild("CloseButton"));
    EXPECT_FALSE(g.open());
    EXPECT_TRUE(UI::mainMenu->gameObject().activeInHierarchy());
}

TEST(SettingsScreen, StartUpMirrorsTheSavedSettingsWithTheSensitivityWithinItsSlider) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    // 5 lies beyond the sensitivity slider's end: the setting is brought back to that end.
    testing_support::WritePreferencesFile(
        folder, "Sounds = 0\nMusic = 0\nMusicVolume = 0.25\nVibration = 0\nInputSens = 5.0\nSmoothCamera = 1\n");
    TestGame::Options options;
    // The preferences must be in the folder before the game is built, because they are read at
    // start-up. The inner block then ends the game before the folder is removed.
    options.dataFolder = folder;
    {
        SettingsGame g(options);
        const SettingsScreen& s = g.settings;
        EXPECT_FALSE(s.soundsToggle->isOn());
        EXPECT_FALSE(s.musicToggle->isOn());
        EXPECT_FALSE(s.vibrationToggle->isOn());
        EXPECT_TRUE(s.smoothCameraToggle->isOn());
        EXPECT_FLOAT_EQ(s.sensSlider->value(), s.sensSlider->maxValue());
        // The live setting has to be corrected along with the slider: with the authored end of 3,
        // the stored 5 becomes 3 in both. Taking the end from the slider lets the authored range
        // change, as long as it stays below 5.
        EXPECT_FLOAT_EQ(GameSettings::instance->inputSensitivity, s.sensSlider->maxValue());
        // The correction is to be reported once, with the stored value, the range and the value
        // used instead.
        EXPECT_EQ(g.game.log().Count(fmt::format(
                      "SaveLoadManager: the stored \"InputSens\" 5 is outside the slider's range [{}, {}]; using {}.",
                      s.sensSlider->minValue(), s.sensSlider->maxValue(), s.sensSlider->maxValue())),
                  1);
        EXPECT_EQ(s.sensLabel->text, fmt::format("{}", s.sensSlider->maxValue()));
        EXPECT_FLOAT_EQ(s.musicVolumeSlider->value(), 0.25f);
        EXPECT_EQ(s.musicVolumeLabel->text, "0.25");
    }
    testing_support::RemoveFolder(folder);
}

TEST(SettingsScreen, SlidersSetTheLiveValuesAndShowThemAsZeroPointHashHash) {
    // The same digits are expected in both columns, with just the separator changed. At most two
    // decimals are shown and trailing zeros are dropped: 0.333 gives 0.33, 0.5 gives 0.5 and 1 has
    // no separator.
    const struct {
        float value;
        const char* point;
        const char* comma;
    } cases[] = {{1, "1", "1"}, {1.25f, "1.25", "1,25"}, {0.333f, "0.33", "0,33"}, {0.5f, "0.5", "0,5"}};
    for (const bool commaCulture : {false, true}) {
        // Declared before the game, so it is destroyed after it and the culture holds for the
        // game's whole life. The first of the two separators is the decimal one.
        CultureScope culture(commaCulture ? NumberCulture{",", "."} : NumberCulture{});
        SettingsGame g;
        // Fetched again on each pass, since each pass builds a new game with its own music source.
        engine::AudioSource& music = *SoundManager::instance->musicAS;
        for (const auto& c : cases) {
            const char* shown = commaCulture ? c.comma : c.point;
            g.settings.sensSlider->SetValue(c.value);
            EXPECT_FLOAT_EQ(GameSettings::instance->inputSensitivity, c.value);
            EXPECT_EQ(g.settings.sensLabel->text, shown);
            if (c.value > 1) continue;  // beyond the volume's range
            g.settings.musicVolumeSlider->SetValue(c.value);
            EXPECT_FLOAT_EQ(music.volume(), c.value);
            EXPECT_EQ(g.settings.musicVolumeLabel->text, shown);
        }
    }
}

TEST(SettingsScreen, TheVolumeLabelShowsWhatTheMusicSourceHolds) {
    SettingsGame g;
    engine::AudioSource& music = *SoundManager::instance->musicAS;
    // The volume is set on the source, past the slider, so the label can be right only if the
    // refresh reads the source itself.
    music.SetVolume(0.4f);
    g.settings.RefreshMusicVolumeLabel();
    EXPECT_EQ(g.settings.musicVolumeLabel->text, "0.4");
    music.SetVolume(7);  // the source keeps volumes in [0, 1]
    g.settings.RefreshMusicVolumeLabel();
    EXPECT_EQ(g.settings.musicVolumeLabel->text, "1");
}

TEST(SettingsScreen, TogglesSetTheLiveFlags) {
    SettingsGame g;
    SettingsScreen& s = g.settings;
    // Both values are tried so that, whatever a flag starts as, it has to change at least once; a
    // toggle with no effect would fail in one of the passes.
    for (const bool on : {false, true}) {
        s.soundsToggle->SetIsOn(on);
        s.vibrationToggle->SetIsOn(on);
        s.smoothCameraToggle->SetIsOn(on);
        EXPECT_EQ(SoundManager::instance->soundsEnabled, on);
        EXPECT_EQ(GameSettings::instance->vibrationAllowed, on);
        EXPECT_EQ(game::CameraHolder::instance->smoothCamera, on);
    }
}

// Switching music back on resumes the track of the screen: before, it stayed silent until the
// game was started again.
TEST(SettingsScreen, MusicOffStopsTheTrackAndOnAgainResumesIt) {
    SettingsGame g;
    SoundManager& sound = *SoundManager::instance;
    ASSERT_TRUE(sound.musicAS->isPlaying());
    // Remembered so that the end of the test can tell resuming this track from starting another
    // one.
    const engine::AudioClip* menuTrack = sound.musicAS->clip();

    g.settings.musicToggle->SetIsOn(false);
    // Several frames pass with music off, so a per-frame update that started the track again would
    // be noticed.
    g.game.Frames(3);
    EXPECT_FALSE(sound.musicEnabled);
    EXPECT_FALSE(sound.musicAS->isPlaying());

    g.settings.musicToggle->SetIsOn(true);
    g.game.Frames(1);
    EXPECT_TRUE(sound.musicEnabled);
    EXPECT_TRUE(sound.musicAS->isPlaying());
    EXPECT_EQ(sound.musicAS->clip(), menuTrack);
}

TEST(SettingsScreen, ChangesAreStoredByTheQuitTimeSave) {
    SettingsGame g;
    g.settings.sensSlider->SetValue(2);
    g.settings.musicVolumeSlider->SetValue(0.5f);
    g.settings.vibrationToggle->SetIsOn(false);
    g.settings.smoothCameraToggle->SetIsOn(true);
    // No save is asked for explicitly: quitting the scene has to write the four changes by itself.
    g.game.scene().Quit();

    // A separate Preferences object reads the file back from disk, so the checks do not depend on
    // values the game still holds in memory.
    engine::Preferences stored;
    stored.SetFolder(g.game.dataFolder());
    ASSERT_TRUE(stored.Load());
    EXPECT_FLOAT_EQ(stored.GetFloat("InputSens"), 2.0f);
    EXPECT_FLOAT_EQ(stored.GetFloat("MusicVolume"), 0.5f);
    // The fallback of 1 is the opposite of the expected 0, so a missing key fails the check
    // instead of passing by chance.
    EXPECT_EQ(stored.GetInt("Vibration", 1), 0);
    EXPECT_EQ(stored.GetInt("SmoothCamera"), 1);
}

TEST(SettingsScreen, AnImpossibleSliderRangeStopsTheBuildWithOneMessage) {
    const std::string source = testing_support::SourceAssetsFolder() + "/scene.toml";
    std::stringstream text;
    text << std::ifstream(source).rdbuf();
    // `line` must appear in scene.toml exactly as written here, so a change to either authored
    // range has to be made here too. `message` is a part of the expected error text.
    const struct {
        const char* line;
        const char* replacement;
        const char* message;
    } cases[] = {
        {"sensitivityMax = 3.0", "sensitivityMax = 0.1",
         "ui.settingsScreen.sensitivityMax: expected a value greater than ui.settingsScreen.sensitivityMin"},
        {"musicVolumeMax = 1.0", "musicVolumeMax = 2.0", "ui.settingsScreen.musicVolumeMax: expected"},
    };
    for (const auto& c : cases) {
        // Each case edits a fresh copy, so the error of one case does not carry over into the
        // next.
        std::string edited = text.str();
        const auto at = edited.find(c.line);
        // Stops the test if the authored line has changed. This comes before the temporary folder
        // is made, so nothing is left on disk.
        ASSERT_NE(at, std::string::npos) << c.line;
        edited.replace(at, std::string(c.line).size(), c.replacement);
        const std::string folder = testing_support::MakeTemporaryFolder();
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before the game opens the file.
        std::ofstream(folder + "/scene.toml") << edited;
        TestGame::Options options;
        options.sceneFile = folder + "/scene.toml";
        // With starting turned off, the exception has to come from building the scene.
        options.start = false;
        try {
            TestGame game(options);
            // Records the failure without leaving the loop, so the folder is still removed and the
            // next case still runs.
            ADD_FAILURE() << "built with " << c.replacement;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        testing_support::RemoveFolder(folder);
    }
}

}  // namespace
