// Kept as a named component type only: the road is laid out by `Level`, and nothing attaches
// behaviour here.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LevelBuilder final : public engine::Component {};

}  // namespace game
