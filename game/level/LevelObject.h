// Base of everything the level places on the road from an object pool: boxes, gates, walls,
// saws and multiplier zones. Only the extent lives here; each kind adds its own behaviour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class LevelObject : public engine::Component {
public:
    engine::Vec3 size{1};        // extent of the object in world units, authored on its template
    engine::Vec3 halfSize{0.5f}; // size * 0.5, authored as well; CalculateHalfSize recomputes it

    // Developer action "Calculate Half-Size": halfSize = size * 0.5 per component.
    virtual void CalculateHalfSize();
};

}  // namespace game
