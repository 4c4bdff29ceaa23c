// Renders a SynthRecipe into a mono clip. The output is always clean enough to play as is:
// samples within [-1, 1] (a mix that would peak higher is scaled down to just below full
// scale), no clicks at note starts and ends, short fades at the edges of a one-shot clip, and
// for a loop the tails of its last notes wrapped onto its start so it repeats without a seam.
// The same recipe always renders the same samples.
//
//   engine::Synth synth;
//   engine::AudioClip pling = synth.Render(engine::SynthRecipe::Tone(voice, 880, 0.15f), "pling");
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

namespace engine {

class Synth {
public:
    // sampleRate in Hz, [8000, 96000].
    explicit Synth(int sampleRate = 44100);

    AudioClip Render(const SynthRecipe& recipe, std::string name) const;
    // The clip's length for this recipe, seconds (at most kMaxSeconds).
    float Length(const SynthRecipe& recipe) const;
    // The samples Render makes of this recipe, without making them.
    std::size_t SampleCount(const SynthRecipe& recipe) const;

    int sampleRate() const { return sampleRate_; }

    static constexpr float kMaxSeconds = 300;
    // Highest absolute sample value of a rendered clip.
    static constexpr float kCeiling = 0.9f;

private:
    void RenderNote(const SynthVoice& voice, const SynthNote& note, float secondsPerBeat, bool wrap,
                    std::uint32_t& noiseState, std::vector<float>& mix) const;

    int sampleRate_;
};

}  // namespace engine
