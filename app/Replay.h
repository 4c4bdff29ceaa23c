// Replays: `--record FILE` writes down every input event of a run (in a window, what the player
// did; with --simulate, what the bot did) with its frame number, the seed, and the progress and
// settings the run started from (game/bot/InputRecording.h has the format). `huehauler --replay
// FILE` builds the game afresh, puts that seed and progress back, feeds the events in frame by
// frame, headless and as fast as it goes, and prints the same JSON result line per level as
// --simulate does, so a replay ends in the same result with the same score. A replay never
// reads or writes saved progress.
#pragma once

#include <cstdint>
#include <string>

#include "app/LaunchOptions.h"

namespace app {

class GameApp;

// Adds the recorder to a built game before its first frame; the file is written when the scene
// quits. `seed`: what the random source was seeded with after the build. False, with one message
// on standard error, when FILE cannot be written.
bool AttachRecorder(const std::string& file, GameApp& game, std::uint64_t seed);
// For a run in a window: seeds the random source (--seed, or from the clock) and attaches the
// recorder of --record.
bool StartRecording(const LaunchOptions& options, GameApp& game);

// Exit status 0; 2 for a replay file that cannot be read or is broken (one message naming the
// line); 3 when the authored files do not load.
int PlayReplay(const LaunchOptions& options, const char* programPath);

}  // namespace app
