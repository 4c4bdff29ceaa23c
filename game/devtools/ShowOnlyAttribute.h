// Marks a field as shown but not editable in a scene editor. There is no editor in this build;
// the type keeps the authored data's vocabulary whole.
#pragma once

namespace game {

struct ShowOnlyAttribute {};

}  // namespace game
