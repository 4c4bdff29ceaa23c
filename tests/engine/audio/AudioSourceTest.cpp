/*
 * Plays generated sine clips through audio sources and checks both the state a source reports and
 * the sound that comes out. The parameterized tests drive a source through Rig, which steps mixing
 * and scene time together, so one set of expectations holds with no device, a headless one and a
 * loopback one. The later tests use a loopback device directly: Render returns the mixed samples,
 * whose loudness and zero crossings reveal volume and pitch. Several tests destroy a clip or a
 * device while a source still uses it, so the order in which objects are declared and reset
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// The test runner sets this for every test; set it here too so the program also runs alone
// on a machine without a sound card. OpenAL reads it when first used.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// Clips are generated at the rate the loopback device mixes at, so the same constant turns seconds
// into clip samples and into Render lengths.
constexpr int kRate = AudioDevice::kLoopbackSampleRate;

// The length is cut to whole samples. At the default amplitude of 0.5 the RMS over whole cycles is
// 0.5 / sqrt(2), about 0.354, which the loudness checks build on.
AudioClip Sine(float seconds, float frequency = 441, float amplitude = 0.5f) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(6.2831853f * frequency * static_cast<float>(i) / kRate);
    return AudioClip("sine", std::move(samples), kRate);
}

// Squares are summed in double so that long clips don't lose small terms. An empty list gives 0
// instead of dividing by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Counts sign changes between neighbouring samples. Zero counts as positive, so a silent mix has
// no crossings, while a sine has two per cycle.
int ZeroCrossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// A source in a scene with time moved by frames. With the loopback device, moving time also
// mixes that much sound, which is what moves an OpenAL source's playhead.
struct Rig {
    // Without a mode no device exists at all, which is a different case from a device in headless
    // mode.
    explicit Rig(std::optional<AudioDevice::Mode> mode) {
        if (mode) device = std::make_unique<AudioDevice>(*mode);
        source = &scene.CreateObject("speaker").AddComponent<AudioSource>();
    }
    void Advance(float seconds, float frame = 0.05f) {
        // The small tolerance keeps rounding in the summed t from adding a frame: 0.2 s at 0.05 s
        // a frame is four steps, even if t ends just below 0.2. The sound is mixed before the
        // scene's frame, so the source's update sees a playhead that has already moved.
        for (float t = 0; t < seconds - 1e-4f; t += frame) {
            if (device) lastMix = device->Render(static_cast<int>(std::lround(frame * kRate)));
            scene.Frame(frame);
        }
    }
    // Members are destroyed in reverse order, so the device goes before the scene that owns the
    // source. The tests' clips, declared after the rig, go before both.
    Scene scene;
    std::unique_ptr<AudioDevice> device;
    AudioSource* source = nullptr;
    std::vector<float> lastMix;
};

}  // namespace

// Every behaviour of a source must be the same whether a device plays it or not.
class AudioSourceInEveryMode : public testing::TestWithParam<std::optional<AudioDevice::Mode>> {};

INSTANTIATE_TEST_SUITE_P(Modes, AudioSourceInEveryMode,
                         testing::Values(std::nullopt, AudioDevice::Mode::Headless, AudioDevice::Mode::Loopback),
                         [](const auto& info) {
                             // An empty mode has no value to dereference, so it is named first.
                             // GoogleTest needs these names to be unique and free of spaces and
                             // punctuation.
                             if (!info.param) return std::string("NoDevice");
                             return std::string(*info.param == AudioDevice::Mode::Headless ? "Headless" : "Loopback");
                         });

TEST_P(AudioSourceInEveryMode, ClipThatDoesNotLoopStopsByItselfAfterItsLength) {
    Rig rig(GetParam());
    const AudioClip clip = Sine(0.5f);
    rig.source->SetClip(&clip);
    rig.source->Play();
    EXPECT_TRUE(rig.source->isPlaying());
    rig.Advance(0.4f);
    EXPECT_TRUE(rig.source->isPlaying());
    EXPECT_NEAR(rig.source->time(), 0.4f, 0.02f);
    rig.Advance(0.2f);
    // After 0.6 s in total the 0.5 s clip has ended, and the playhead is back at 0 rather than
    // resting at the clip's end.
    EXPECT_FALSE(rig.source->isPlaying());
    EXPECT_FLOAT_EQ(rig.source->time(), 0);
}

TEST_P(AudioSourceInEveryMode, PlaysOnWhileTheGameIsPausedAndFasterAtHigherPitch) {
    Rig rig(GetParam());
    // With game time frozen, the playhead can only advance on unscaled time. At pitch 2, 0.2 s of
    // it covers 0.4 s of the clip, and 0.3 s would cover 0.6 s, past the end.
    rig.scene.time.timeScale = 0;
    const AudioClip clip = Sine(0.5f);
    rig.source->SetClip(&clip);
    rig.source->SetPitch(2);
    rig.source->Play();
    rig.Advance(0.2f);
    EXPECT_TRUE(rig.source->isPlaying());
    EXPECT_NEAR(rig.source->time(), 0.4f, 0.02f);
    rig.Advance(0.1f);
    EXPECT_FALSE(rig.source->isPlaying());
}

TEST_P(AudioSourceInEveryMode, LoopingClipWrapsAround) {
    Rig rig(GetParam());
    const AudioClip clip = Sine(0.5f);
    rig.source->SetClip(&clip);
    rig.source->SetLoop(true);
    rig.source->Play();
    rig.Advance(1.2f);
    EXPECT_TRUE(rig.source->isPlaying());
    // 1.2 s through a 0.5 s loop is two full rounds plus 0.2 s.
    EXPECT_NEAR(rig.source->time(), 0.2f, 0.02f);
}

TEST_P(AudioSourceInEveryMode, PauseHoldsThePlayheadAndSetTimeMovesIt) {
    Rig rig(GetParam());
    const AudioClip clip = Sine(1.0f);
    rig.source->SetClip(&clip);
    // A time set before Play is where playing starts: 0.3 s plus 0.2 s of frames gives the 0.5 s
    // that the pause must hold.
    rig.source->SetTime(0.3f);
    rig.source->Play();
    rig.Advance(0.2f);
    rig.source->Pause();
    EXPECT_FALSE(rig.source->isPlaying());
    EXPECT_TRUE(rig.source->isPaused());
    rig.Advance(0.5f);
    EXPECT_NEAR(rig.source->time(), 0.5f, 0.02f);
    // Play after Pause resumes from the held position, unlike Play on a source that is already
    // playing, which starts over.
    rig.source->Play();
    rig.Advance(0.1f);
    EXPECT_NEAR(rig.source->time(), 0.6f, 0.02f);
    // Moved while playing: 0.95 s plus 0.1 s passes the end of the 1 s clip, so it stops.
    rig.source->SetTime(0.95f);
    rig.Advance(0.1f);
    EXPECT_FALSE(rig.source->isPlaying());
}

TEST_P(AudioSourceInEveryMode, StopRewindsAndPlayWhilePlayingRestarts) {
    Rig rig(GetParam());
    const AudioClip clip = Sine(1.0f);
    rig.source->SetClip(&clip);
    rig.source->Play();
    rig.Advance(0.3f);
    rig.source->Play();
    EXPECT_NEAR(rig.source->time(), 0, 0.01f);
    rig.Advance(0.2f);
    rig.source->Stop();
    EXPECT_FALSE(rig.source->isPlaying());
    EXPECT_FLOAT_EQ(rig.source->time(), 0);
}

TEST_P(AudioSourceInEveryMode, DeactivatingTheObjectStopsTheSound) {
    Rig rig(GetParam());
    const AudioClip clip = Sine(1.0f);
    rig.source->SetClip(&clip);
    rig.Advance(0.05f);  // the source is told it runs
    rig.source->Play();
    rig.source->gameObject().SetActive(false);
    // Checked with no frame in between: deactivation must take effect at once.
    EXPECT_FALSE(rig.source->isPlaying());
}

TEST(AudioSource, PlayWithoutAClipIsALogLine) {
    LogCapture log;
    Scene scene;
    AudioSource& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.Contains("Audio source on \"speaker\": Play without a clip."));
}

TEST(AudioSource, VolumeAndPitchAreClampedToTheirRanges) {
    Scene scene;
    AudioSource& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
    source.SetVolume(1.5f);
    source.SetPitch(-1);
    EXPECT_FLOAT_EQ(source.volume(), 1);
    EXPECT_GT(source.pitch(), 0);
}

TEST(AudioDevice, NoDeviceIsOneLogLineAndTheSourcesStillKeepTime) {
    LogCapture log;
    AudioDevice device(AudioDevice::Mode::Default, "no such output");
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Audio: no sound device could be opened; the game runs silent."));
    device.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(device.masterVolume(), 0.5f);

    // The rig has no device of its own, while the one that failed to open is still alive. The
    // source must still finish its 0.2 s clip within 0.3 s of frames.
    Rig rig(std::nullopt);
    const AudioClip clip = Sine(0.2f);
    rig.source->SetClip(&clip);
    rig.source->Play();
    rig.Advance(0.3f);
    EXPECT_FALSE(rig.source->isPlaying());
}

TEST(AudioDevice, DefaultOutputPlaysAndStops) {
    // setenv also succeeds when the variable was already set, and then leaves the earlier value in
    // place.
    ASSERT_TRUE(kNullDriver);
    AudioDevice device;  // the null driver: an output that discards what it mixes
    ASSERT_TRUE(device.isOpen());
    Scene scene;
    AudioSource& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
    const AudioClip clip = Sine(2.0f);
    source.SetClip(&clip);
    source.Play();
    scene.Frame(0.016f);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioDevice, LoopbackMixFollowsVolumeAndPitch) {
    struct Case {
        float volume, pitch;
    };
    const AudioClip clip = Sine(1.0f, 441, 0.5f);
    for (const Case c : {Case{1, 1}, Case{0.5f, 1}, Case{1, 2}, Case{0.25f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pitch " << c.pitch);
        AudioDevice device(AudioDevice::Mode::Loopback);
        Scene scene;
        AudioSource& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
        source.SetClip(&clip);
        source.SetVolume(c.volume);
        source.SetPitch(c.pitch);
        source.Play();
        device.Render(kRate / 20);  // past OpenAL's short ramp-in
        const std::vector<float> mix = device.Render(kRate / 5);
        // A sine's RMS is its amplitude over sqrt(2): at volume 0.25 that is 0.25 * 0.5 / 1.414,
        // about 0.088. Pitch must not change it.
        EXPECT_NEAR(Rms(mix), c.volume * 0.5f / std::sqrt(2.0f), 0.01f);
        // 441 Hz crosses zero 882 times a second; 0.2 s of it at pitch p: 176.4 p times.
        EXPECT_NEAR(ZeroCrossings(mix), 176.4f * c.pitch, 3);
    }
}

TEST(AudioDevice, LoopbackIsSilentAfterStopAndAtMasterVolumeZero) {
    AudioDevice device(AudioDevice::Mode::Loopback);
    Scene scene;
    AudioSource& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
    const AudioClip clip = Sine(1.0f);
    source.SetClip(&clip);
    source.Play();
    EXPECT_GT(Rms(device.Render(2205)), 0.1f);
    device.SetMasterVolume(0);
    // This block is thrown away because the change of volume may fade across it; the next one must
    // be silent.
    device.Render(2205);
    EXPECT_LT(Rms(device.Render(2205)), 1e-4f);
    // The volume goes back up before Stop, so the silence measured below can only come from
    // stopping.
    device.SetMasterVolume(1);
    source.Stop();
    device.Render(2205);
    EXPECT_LT(Rms(device.Render(2205)), 1e-4f);
}

TEST(AudioDevice, SourcesCarryOnSilentlyWhenTheDeviceGoesAway) {
    Scene scene;
    AudioSource& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
    const AudioClip clip = Sine(1.0f);
    source.SetClip(&clip);
    {
        AudioDevice device(AudioDevice::Mode::Loopback);
        source.Play();
        // No scene frame runs here; mixing alone carries the playhead to 0.3 s. The source must
        // keep that position when the device is destroyed at the end of the block.
        device.Render(kRate * 3 / 10);
    }
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.3f, 0.01f);
    // Scene frames now move the playhead: 0.3 + 0.6 = 0.9 s is still inside the 1 s clip, and the
    // next 0.2 s passes its end.
    for (int i = 0; i < 6; ++i) scene.Frame(0.1f);
    EXPECT_TRUE(source.isPlaying());
    scene.Frame(0.2f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioDevice, AClipThatGoesAwayStopsTheSourcesPlayingIt) {
    AudioDevice device(AudioDevice::Mode::Loopback);
    Scene scene;
    AudioSource& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
    auto clip = std::make_unique<AudioClip>(Sine(1.0f));
    source.SetClip(clip.get());
    source.Play();
    device.Render(1000);
    clip.reset();
    // The source must already know, before any frame or mix, since its clip pointer no longer
    // points to a live object.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(Rms(device.Render(1000)), 1e-4f);
}

// A source of sound effects changes clips all the time: each play sounds its own clip, prepared
// or not, and a clip that goes away silences only the source playing it.
TEST(AudioDevice, ASourceSoundsEachClipItIsGivenInTurn) {
    AudioDevice device(AudioDevice::Mode::Loopback);
    Scene scene;
    AudioSource& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
    const AudioClip low = Sine(1.0f, 441), high = Sine(1.0f, 1764);
    auto middle = std::make_unique<AudioClip>(Sine(1.0f, 882));
    // Only this clip is prepared ahead; the other two are first met at Play. The list below also
    // returns to low and high, so a clip's second use is covered.
    source.Prepare(*middle);
    // Zero crossings in a tenth of a second: two a cycle.
    const std::pair<const AudioClip*, int> plays[] = {{&low, 88}, {&high, 353}, {middle.get(), 176}, {&low, 88}, {&high, 353}};
    int turn = 0;
    for (const auto& [clip, crossings] : plays) {
        // The previous clip is still sounding here, as each turn mixes only 0.1 s of a 1 s clip,
        // so the switch happens without a Stop.
        source.SetClip(clip);
        source.Play();
        EXPECT_NEAR(ZeroCrossings(device.Render(kRate / 10)), crossings, 3) << "play " << turn++;
    }
    // The last turn played high, so losing middle must leave its 353 crossings per tenth of a
    // second unchanged.
    middle.reset();
    EXPECT_TRUE(source.isPlaying()) << "the clip that went away was not the one playing";
    EXPECT_NEAR(ZeroCrossings(device.Render(kRate / 10)), 353, 3);
}

TEST(AudioDevice, AnAdoptedClipPlaysAsBeforeFromTheDevicesOnlyCopy) {
    // The scene and its source end with the call, before the device and clip passed in. Mixing 0.2
    // s of a 0.1 s clip also compares the silence after its end.
    const auto mixOf = [](AudioDevice& device, const AudioClip& clip) {
        Scene scene;
        AudioSource& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
        source.SetClip(&clip);
        source.Play();
        return device.Render(kRate / 5);
    };
    std::vector<float> kept;
    {
        AudioDevice device(AudioDevice::Mode::Loopback);
        kept = mixOf(device, Sine(0.1f));
    }
    AudioDevice device(AudioDevice::Mode::Loopback);
    AudioClip clip = Sine(0.1f);
    device.Adopt(clip);
    // Adopting empties the clip's own samples, yet its sample count must survive, as the length
    // can no longer be read from them.
    EXPECT_TRUE(clip.samples().empty());
    EXPECT_EQ(clip.sampleCount(), Sine(0.1f).sampleCount());
    EXPECT_EQ(mixOf(device, clip), kept);
    const AudioClip moved = std::move(clip);
    EXPECT_EQ(mixOf(device, moved), kept) << "a moved clip takes the device's copy along";

    LogCapture log;
    // A second device, open beside the one that adopted the clip, has no samples to draw on: the
    // clip plays as silence with a log line.
    AudioDevice other(AudioDevice::Mode::Loopback);
    EXPECT_LT(Rms(mixOf(other, moved)), 1e-6f) << "no other device has its samples";
    EXPECT_TRUE(log.Contains("Audio clip \"sine\" has no samples this device can play; it plays silently."));
}
