// The zone sequences of levels.toml as pattern components on one "Level Patterns" object: the
// prebuilt patterns of the game flow, the test pattern and the (generated) randomized pattern,
// and the pattern kind in use. Runs before the level's builder, which links the last three.
//
//   usedPatternType = "PreBuiltPatterns" | "TestPattern" | "RandomizedPattern"
//   testBuildPattern = ["OneRow", ...]
//   buildPatterns = [["OneRow", ...], ...]  # at least one; a pattern may be empty (straight
//                                           # to the finish)
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

void BuildLevelPatterns(GameSceneContext& context);

}  // namespace game
