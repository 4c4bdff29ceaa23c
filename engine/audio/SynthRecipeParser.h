// Reads a SynthRecipe from a TOML table of the game's authored data. Two forms:
//
//   A tone: voice keys plus `frequency` (Hz, or a note name such as "A5") and `duration`
//   (seconds, the clip's exact length):
//       [sounds.pling]
//       wave = "triangle"
//       frequency = "A5"
//       duration = 0.15
//       slide = 5
//
//   A sequence: `tempo` (beats per minute), `beats` (clip length, optional), `loop`, `volume`,
//   `seed` and `tracks`, each track with voice keys plus `notes`, a pattern of tokens played
//   one after another, each `step` beats long (default 1):
//       "C4 E4 G4:2 . C4+E4+G4:4 | A3"
//   a note name (C4, F#3, Bb2), a chord of names joined by "+", or "." for a rest; ":n" holds a
//   token for n steps; "|" is only a bar line for the reader. With `beats` given (or in a loop,
//   the longest pattern's length), shorter patterns repeat to fill it.
//
// Voice keys (all optional, ranges as in SynthVoice): wave ("sine", "square", "triangle",
// "saw", "noise"), duty, detune, attack, decay, sustain, release, slide, slideTime, vibrato,
// vibratoRate, lowPass, volume.
//
// Any problem gives no recipe and one message naming the key relative to the table
// ("tracks[1].wave: expected one of sine, square, triangle, saw, noise, found \"sawtooth\"");
// the caller adds the file and the table's own path. Unknown keys are errors, which catches typos.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/SynthRecipe.h"
#include "engine/core/Toml.h"

namespace engine {

std::optional<SynthRecipe> ParseSynthRecipe(const toml::table& table, std::string& error);

}  // namespace engine
