// How the developer tools write a vector into the log: "(0.71, 0.00, -0.71)", two decimals and
// always a point, whatever the device culture, so log lines read the same on every machine.
#pragma once

#include <string>

#include <fmt/format.h>

#include "engine/core/Math.h"

namespace game {

inline std::string VectorText(engine::Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

}  // namespace game
