#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kMinAttack = 0.002f;   // seconds; a sharper onset clicks
constexpr float kMinRelease = 0.004f;  // seconds; a sharper ending clicks
constexpr float kEdgeFadeIn = 0.002f;  // seconds at the start of a one-shot clip
constexpr float kEdgeFadeOut = 0.005f; // seconds at its end, for notes the clip cuts short
constexpr int kNoiseStepsPerPeriod = 16;
constexpr std::size_t kPitchStep = 16;  // samples between two exact pitches of a moving note

float Semitones(float semitones) { return std::exp2(semitones / 12.0f); }

// Removes the step discontinuity of a naive square or saw edge at phase 0 (PolyBLEP), which
// keeps high notes from aliasing into a harsh buzz.
float PolyBlep(float phase, float increment) {
    if (increment <= 0) return 0;
    if (phase < increment) {
        const float t = phase / increment;
        return t + t - t * t - 1;
    }
    if (phase > 1 - increment) {
        const float t = (phase - 1) / increment;
        return t * t + t + t + 1;
    }
    return 0;
}

float Wrap01(float x) { return x - std::floor(x); }

std::uint32_t NextRandom(std::uint32_t& state) {
    // xorshift32: tiny, and the same on every platform.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

struct Oscillator {
    float phase = 0;       // [0, 1)
    float noiseHold = 1;   // ≥ 1 asks for a new noise value
    float noiseValue = 0;

    float Next(const SynthVoice& voice, float increment, std::uint32_t& noiseState) {
        float value = 0;
        switch (voice.wave) {
            case SynthVoice::Wave::Sine: value = std::sin(kTwoPi * phase); break;
            case SynthVoice::Wave::Square: {
                const float duty = std::clamp(voice.duty, 0.05f, 0.95f);
                value = (phase < duty ? 1.0f : -1.0f) + PolyBlep(phase, increment) -
                        PolyBlep(Wrap01(phase + 1 - duty), increment);
                value -= 2 * duty - 1;  // an uneven duty would otherwise add a thump of DC
                break;
            }
            // Starts at 0 rising, like the sine, so a note's first sample is silent.
            case SynthVoice::Wave::Triangle: value = 1 - 4 * std::fabs(Wrap01(phase + 0.25f) - 0.5f); break;
            case SynthVoice::Wave::Saw: value = 2 * Wrap01(phase + 0.5f) - 1 - PolyBlep(Wrap01(phase + 0.5f), increment); break;
            // Sample-and-hold noise: the note's pitch sets how fast it changes, so low notes rumble.
            case SynthVoice::Wave::Noise:
                noiseHold += increment * kNoiseStepsPerPeriod;
                if (noiseHold >= 1) {
                    noiseHold -= std::floor(noiseHold);
                    noiseValue = static_cast<float>(NextRandom(noiseState) >> 8) / 8388608.0f - 1.0f;
                }
                value = noiseValue;
                break;
        }
        // The phase is the one chain every sample waits for: a subtraction keeps it short
        // where the floor of Wrap01 would lengthen it (the same value for any phase below 2).
        phase += increment;
        if (phase >= 1) phase = phase < 2 ? phase - 1 : Wrap01(phase);
        return value;
    }
};

// Level of the envelope `t` seconds into a note held for `held` seconds. Decay and release
// fall on a quadratic curve, which sounds closer to a struck or plucked string than a line.
struct Envelope {
    float attack, decay, sustain, release, held;

    float LevelWhileHeld(float t) const {
        if (t < attack) return t / attack;
        const float x = decay > 0 ? std::min((t - attack) / decay, 1.0f) : 1.0f;
        return sustain + (1 - sustain) * (1 - x) * (1 - x);
    }

    float Level(float t) const {
        if (t < held) return LevelWhileHeld(t);
        const float x = std::min((t - held) / release, 1.0f);
        return LevelWhileHeld(held) * (1 - x) * (1 - x);
    }
};

// Two one-pole stages: a gentle 12 dB per octave roll-off with no resonance to blow up.
struct LowPass {
    float coefficient = 1;  // 1 passes everything
    float stage1 = 0, stage2 = 0;

    LowPass(float cutoff, int sampleRate) {
        if (cutoff > 0) coefficient = 1 - std::exp(-kTwoPi * cutoff / static_cast<float>(sampleRate));
    }
    float Next(float x) {
        if (coefficient == 1) return x;  // no cut-off: the two stages would only copy x
        stage1 += coefficient * (x - stage1);
        stage2 += coefficient * (stage1 - stage2);
        return stage2;
    }
};

}  // namespace

Synth::Synth(int sampleRate) : sampleRate_(std::clamp(sampleRate, 8000, 96000)) {}

float Synth::Length(const SynthRecipe& recipe) const {
    const float secondsPerBeat = recipe.SecondsPerBeat();
    float seconds = recipe.lengthBeats * secondsPerBeat;
    if (recipe.lengthBeats <= 0) {
        for (const SynthTrack& track : recipe.tracks)
            for (const SynthNote& note : track.notes) {
                const float end = (note.startBeat + note.lengthBeats) * secondsPerBeat;
                seconds = std::max(seconds, recipe.loop ? end : end + std::max(track.voice.release, kMinRelease));
            }
    }
    return std::clamp(seconds, 0.0f, kMaxSeconds);
}

std::size_t Synth::SampleCount(const SynthRecipe& recipe) const {
    if (recipe.tempo <= 0) return 0;
    return static_cast<std::size_t>(std::lround(Length(recipe) * static_cast<float>(sampleRate_)));
}

AudioClip Synth::Render(const SynthRecipe& recipe, std::string name) const {
    if (recipe.tempo <= 0) {
        Log::Warningf("Synth recipe \"{}\": tempo {} is not positive; the clip is empty.", name, recipe.tempo);
        return AudioClip(std::move(name), nullptr, sampleRate_);
    }
    std::vector<float> mix(SampleCount(recipe));
    if (mix.empty()) return AudioClip(std::move(name), nullptr, sampleRate_);

    std::uint32_t noiseState = recipe.seed != 0 ? recipe.seed : 1;  // xorshift must not start at 0
    for (const SynthTrack& track : recipe.tracks)
        for (const SynthNote& note : track.notes)
            RenderNote(track.voice, note, recipe.SecondsPerBeat(), recipe.loop, noiseState, mix);

    const float volume = std::clamp(recipe.volume, 0.0f, 1.0f);
    for (float& s : mix) s *= volume;

    // A loop's ends meet each other, so only a one-shot clip needs fading at its edges.
    if (!recipe.loop) {
        const std::size_t fadeIn = std::min(mix.size(), static_cast<std::size_t>(kEdgeFadeIn * sampleRate_));
        const std::size_t fadeOut = std::min(mix.size(), static_cast<std::size_t>(kEdgeFadeOut * sampleRate_));
        for (std::size_t i = 0; i < fadeIn; ++i) mix[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
        for (std::size_t i = 0; i < fadeOut; ++i)
            mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }

    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    if (peak > kCeiling) {
        const float scale = kCeiling / peak;
        for (float& s : mix) s *= scale;
    }
    return AudioClip(std::move(name), std::move(mix), sampleRate_);
}

void Synth::RenderNote(const SynthVoice& voice, const SynthNote& note, float secondsPerBeat, bool wrap,
                       std::uint32_t& noiseState, std::vector<float>& mix) const {
    if (note.lengthBeats <= 0 || note.frequency <= 0 || note.startBeat < 0) return;
    const float rate = static_cast<float>(sampleRate_);
    const Envelope envelope{std::max(voice.attack, kMinAttack), std::max(voice.decay, 0.0f),
                            std::clamp(voice.sustain, 0.0f, 1.0f), std::max(voice.release, kMinRelease),
                            note.lengthBeats * secondsPerBeat};
    const float slideTime = voice.slideTime > 0 ? voice.slideTime : envelope.held;
    const float detuneRatio = Semitones(std::clamp(voice.detune, 0.0f, 100.0f) / 100.0f);
    const bool detuned = voice.detune > 0 && voice.wave != SynthVoice::Wave::Noise;
    const float gain = std::clamp(voice.volume, 0.0f, 1.0f) * (detuned ? 0.5f : 1.0f);

    Oscillator main, second;
    LowPass filter(voice.lowPass, sampleRate_);
    const std::size_t start = static_cast<std::size_t>(std::lround(note.startBeat * secondsPerBeat * rate));
    const std::size_t count = static_cast<std::size_t>((envelope.held + envelope.release) * rate);
    // A sliding or wobbling pitch is worked out every kPitchStep samples and followed linearly in
    // between: an exp2 and a sin for every sample were most of the cost of the clips made at
    // launch. A steady pitch is the note's own.
    const bool modulated = voice.slide != 0 || voice.vibrato != 0;
    const auto pitchAt = [&](std::size_t sample) {
        const float t = static_cast<float>(sample) / rate;
        const float glide = voice.slide * std::min(t / slideTime, 1.0f);
        const float wobble = voice.vibrato * std::sin(kTwoPi * voice.vibratoRate * t);
        return note.frequency * Semitones(glide + wobble);
    };
    float pitchFrom = note.frequency, pitchTo = note.frequency;
    // A loop's index wraps by a subtraction as it goes, not a division per sample.
    std::size_t index = wrap ? start % mix.size() : start;
    for (std::size_t i = 0; i < count; ++i, ++index) {
        if (index >= mix.size()) {
            if (!wrap) break;
            index = 0;
        }
        const float t = static_cast<float>(i) / rate;
        float frequency = note.frequency;
        if (modulated) {
            const std::size_t step = i % kPitchStep;
            if (step == 0) {
                pitchFrom = pitchAt(i);
                pitchTo = pitchAt(i + kPitchStep);
            }
            frequency = pitchFrom + (pitchTo - pitchFrom) * static_cast<float>(step) / static_cast<float>(kPitchStep);
        }
        float value = main.Next(voice, frequency / rate, noiseState);
        if (detuned) value += second.Next(voice, frequency * detuneRatio / rate, noiseState);
        mix[index] += filter.Next(value) * envelope.Level(t) * gain;
    }
}

}  // namespace engine
