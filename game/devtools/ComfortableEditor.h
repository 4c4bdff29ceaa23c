// An editor helper with nothing in it; kept so authored data that names it still reads.
#pragma once

namespace game {

struct ComfortableEditor {};

}  // namespace game
