// What the synthesiser makes a clip from. A recipe is one or more tracks of notes; each track
// is played by one instrument voice. A short effect is one track with one note (Tone), a jingle
// a few quick notes, a music loop several tracks over a number of beats whose last notes'
// tails wrap onto the start so the loop repeats without a seam.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One instrument: an oscillator shaped by an envelope, with optional glide, vibrato and filter.
struct SynthVoice {
    enum class Wave : std::uint8_t { Sine = 0, Square = 1, Triangle = 2, Saw = 3, Noise = 4 };

    Wave wave = Wave::Sine;
    float duty = 0.5f;         // square only: fraction of the period spent high, [0.05, 0.95]
    float detune = 0;          // cents, [0, 100]; above 0 a second oscillator this much higher thickens the tone
    // Envelope: seconds to rise to full level, to fall to the sustain level, and to fade out
    // after the note is released (each in [0, 10]); the sustain level is in [0, 1].
    // Very short values are lengthened to a few milliseconds so notes never start or end with a click.
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
    float slide = 0;           // semitones the pitch glides by, from the note's own pitch, [-48, 48]
    float slideTime = 0;       // seconds the glide takes, [0, 10]; 0: the whole held note
    float vibrato = 0;         // depth in semitones, [0, 12]
    float vibratoRate = 5;     // Hz, [0, 50]
    float lowPass = 0;         // cutoff in Hz, [0, 20000]; 0 leaves the tone unfiltered
    float volume = 1;          // [0, 1]
};

struct SynthNote {
    float startBeat = 0;    // ≥ 0
    float lengthBeats = 1;  // how long the note is held, > 0; the release follows it
    float frequency = 440;  // Hz, (0, 20000]
};

struct SynthTrack {
    SynthVoice voice;
    std::vector<SynthNote> notes;
};

struct SynthRecipe {
    float tempo = 60;        // beats per minute, [1, 1000]; at 60 a beat is one second
    float lengthBeats = 0;   // clip length (a loop's period), ≥ 0; 0: until the last release has faded
    bool loop = false;       // made to be played looping
    float volume = 1;        // [0, 1], applied to the whole mix
    std::uint32_t seed = 1;  // the noise oscillator's sequence; the same recipe always gives the same clip
    std::vector<SynthTrack> tracks;

    // One note of `frequency` Hz making a clip of exactly `duration` seconds: the note is held
    // until the voice's release must begin.
    static SynthRecipe Tone(const SynthVoice& voice, float frequency, float duration);

    float SecondsPerBeat() const { return 60.0f / tempo; }
};

}  // namespace engine
