/*
 * Renders small recipes with Synth and judges the samples by measurement instead of comparing them
 * with stored audio. Peak stands for loudness, ZeroCrossings for pitch and Roughness for
 * brightness. Each test builds a recipe, either with SynthRecipe::Tone or by adding tracks by
 * hand, and then measures whole clips or windows given as sample indices. Those windows are
 * fractions of kRate, so the synthesiser must run at that same rate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Synth.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;

// Looks at samples from up to but not including to. The end is clamped to the clip, so the default
// means the rest of it, and an empty range gives 0.
float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// Counts sign changes between neighbours, with zero taken as positive. A sine changes sign twice
// per cycle, so the count is about 2 * frequency * seconds. The end is not clamped, so to must not
// exceed the number of samples.
int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// Mean size of the step from one sample to the next: high for bright sounds, low for dull ones.
float Roughness(const std::vector<float>& s) {
    // Summed in double so that thousands of tiny steps are not lost to rounding. The clip must not
    // be empty, since the sum is divided by its size.
    double sum = 0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += std::fabs(s[i] - s[i - 1]);
    return static_cast<float>(sum / static_cast<double>(s.size()));
}

SynthVoice Voice(SynthVoice::Wave wave) {
    SynthVoice v;
    v.wave = wave;
    return v;
}

}  // namespace

TEST(Synth, EveryWaveGivesAClipOfTheRequestedLengthInRangeAudibleAndWithoutEdgeClicks) {
    const Synth synth(kRate);
    for (auto wave : {SynthVoice::Wave::Sine, SynthVoice::Wave::Square, SynthVoice::Wave::Triangle,
                      SynthVoice::Wave::Saw, SynthVoice::Wave::Noise}) {
        SCOPED_TRACE(static_cast<int>(wave));
        SynthVoice voice = Voice(wave);
        voice.attack = 0;  // the synthesiser must still keep the onset from clicking
        const AudioClip clip = synth.Render(SynthRecipe::Tone(voice, 440, 0.25f), "tone");
        // 0.25 s at 44100 samples a second is 11025 samples.
        ASSERT_EQ(clip.sampleCount(), static_cast<std::size_t>(0.25f * kRate));
        EXPECT_FLOAT_EQ(clip.length(), 0.25f);
        EXPECT_LE(Peak(clip.ToFloat()), 1.0f);
        EXPECT_GT(Peak(clip.ToFloat()), 0.3f);
        EXPECT_LT(std::fabs(clip.ToFloat().front()), 0.01f);
        EXPECT_LT(std::fabs(clip.ToFloat().back()), 0.01f);
        EXPECT_LT(Peak(clip.ToFloat(), 0, 20), 0.2f);  // no jump to full level in the first half millisecond
    }
}

TEST(Synth, LoudMixIsScaledBelowFullScale) {
    SynthRecipe recipe;
    for (float f : {220.0f, 277.0f, 330.0f, 440.0f, 554.0f}) {
        SynthTrack& track = recipe.tracks.emplace_back();
        track.voice = Voice(SynthVoice::Wave::Square);
        // The fields are start beat, length in beats and frequency; all five notes start together
        // so that their levels add up.
        track.notes.push_back({0, 0.5f, f});
    }
    const AudioClip clip = Synth(kRate).Render(recipe, "chord");
    // Checked from both sides: a mix left above the ceiling fails, and so does one turned down
    // further than needed.
    EXPECT_NEAR(Peak(clip.ToFloat()), Synth::kCeiling, 1e-4f);
}

TEST(Synth, PitchFollowsTheNoteAndTheSlide) {
    SynthVoice voice = Voice(SynthVoice::Wave::Sine);
    voice.sustain = 1;
    // Twelve semitones is one octave, reached after 0.1 s. The window measured below starts at 0.2
    // s, so it holds the settled pitch, and about 2 * 880 * 0.2 = 352 crossings are expected,
    // against 176 without the slide.
    voice.slide = 12;
    voice.slideTime = 0.1f;
    const AudioClip clip = Synth(kRate).Render(SynthRecipe::Tone(voice, 440, 1.0f), "slide");
    const auto& s = clip.ToFloat();
    // 0.2 s windows: after the glide the tone is one octave up, 880 Hz.
    EXPECT_NEAR(ZeroCrossings(s, kRate / 5, kRate * 2 / 5), 2 * 880 * 0.2f, 4);
    voice.slide = 0;
    const AudioClip flat = Synth(kRate).Render(SynthRecipe::Tone(voice, 440, 1.0f), "flat");
    EXPECT_NEAR(ZeroCrossings(flat.ToFloat(), kRate / 5, kRate * 2 / 5), 2 * 440 * 0.2f, 4);
}

TEST(Synth, LowPassDullsTheSound) {
    SynthVoice voice = Voice(SynthVoice::Wave::Noise);
    voice.sustain = 1;
    const Synth synth(kRate);
    const AudioClip bright = synth.Render(SynthRecipe::Tone(voice, 4000, 0.5f), "bright");
    // Both clips share the voice, pitch and seed, so the filter alone accounts for the difference
    // in roughness.
    voice.lowPass = 400;
    const AudioClip dull = synth.Render(SynthRecipe::Tone(voice, 4000, 0.5f), "dull");
    EXPECT_LT(Roughness(dull.ToFloat()), Roughness(bright.ToFloat()) * 0.2f);
}

TEST(Synth, LoopWrapsItsLastTailOntoTheStartAndOneShotKeepsItsTail) {
    SynthRecipe recipe;
    recipe.tempo = 120;  // half a second per beat
    SynthTrack& track = recipe.tracks.emplace_back();
    track.voice = Voice(SynthVoice::Wave::Triangle);
    track.voice.release = 0.4f;
    track.notes.push_back({1, 1, 330});  // beats 1 to 2, then a 0.4 s release

    recipe.loop = true;
    recipe.lengthBeats = 2;
    const AudioClip loop = Synth(kRate).Render(recipe, "loop");
    // Two beats at this tempo are one second. The note ends exactly there, so its whole release
    // lies past the end and must be folded back without lengthening the clip.
    EXPECT_EQ(loop.sampleCount(), static_cast<std::size_t>(kRate));
    EXPECT_GT(Peak(loop.ToFloat(), 0, kRate / 10), 0.1f);  // the release sounds at the loop's start
    EXPECT_GT(std::fabs(loop.ToFloat().back()), 1e-3f);   // and runs on over the seam, unfaded

    recipe.loop = false;
    // With no set length the clip runs to the end of the last release: 1 s to the end of the note
    // plus 0.4 s makes 1.4 s.
    recipe.lengthBeats = 0;
    const AudioClip oneShot = Synth(kRate).Render(recipe, "one shot");
    EXPECT_NEAR(oneShot.length(), 1.4f, 1e-3f);
    EXPECT_LT(Peak(oneShot.ToFloat(), 0, kRate / 10), 1e-6f);
}

TEST(Synth, SameRecipeGivesTheSameSamplesAndTheSeedChangesTheNoise) {
    SynthVoice voice = Voice(SynthVoice::Wave::Noise);
    SynthRecipe recipe = SynthRecipe::Tone(voice, 2000, 0.1f);
    const Synth synth(kRate);
    const AudioClip a = synth.Render(recipe, "a");
    const AudioClip b = synth.Render(recipe, "b");
    // Exact equality is intended: the noise must restart from the seed on each render and not
    // carry on from the one before.
    EXPECT_EQ(a.ToFloat(), b.ToFloat());
    recipe.seed = 99;
    EXPECT_NE(synth.Render(recipe, "c").ToFloat(), a.ToFloat());
}
