#include "engine/audio/SynthRecipe.h"

#include <algorithm>

namespace engine {

SynthRecipe SynthRecipe::Tone(const SynthVoice& voice, float frequency, float duration) {
    SynthRecipe recipe;
    recipe.tempo = 60;  // one beat per second, so beats below are seconds
    recipe.lengthBeats = duration;
    SynthTrack& track = recipe.tracks.emplace_back();
    track.voice = voice;
    // Held until the release has just enough time to fade out before the clip ends; a release
    // longer than half the clip is shortened to fit.
    track.voice.release = std::min(voice.release, duration * 0.5f);
    track.notes.push_back({0, std::max(duration - track.voice.release, 0.001f), frequency});
    return recipe;
}

}  // namespace engine
