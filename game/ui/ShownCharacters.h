// Every character the game's texts can hold: printable ASCII for its labels and numbers, the
// no-break space some number cultures group digits with, the multiplication sign of the result
// sum and the pointing hand of the steering hint. A window bakes these alone into its font atlas
// and frees the font files; a text holding any other character shows '?' there.
#pragma once

#include <string>

#include "engine/render/Font.h"

namespace game {

inline const std::u32string& ShownCharacters() {
    static const std::u32string characters = std::u32string(engine::kPrintableAscii) + U"\u00A0\u00D7\u261D";
    return characters;
}

}  // namespace game
