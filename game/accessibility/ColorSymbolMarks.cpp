/*
 * Passes each frame update on to the shared refresh, for this component's own scene.
 */
#include "game/accessibility/ColorSymbolMarks.h"

#include "game/accessibility/ColorSymbolMark.h"

namespace game {

void ColorSymbolMarks::FrameUpdate() { ColorSymbolMark::RefreshAll(scene()); }

}  // namespace game
