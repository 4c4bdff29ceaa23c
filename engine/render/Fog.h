// Linear distance fog: surfaces closer than `start` world units to the camera keep their colour,
// those beyond `end` take `color`, with a linear blend between. Disable the component for none.
// Lit and unlit meshes, particles and world text are fogged; sprites are not (they are often
// the sky itself).
#pragma once

#include "engine/core/Color.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class Fog : public RenderComponent {
public:
    Color color{0.75f, 0.85f, 1.0f, 1};
    float start = 25;  // world units, >= 0
    float end = 90;    // world units, > start

    void Collect(RenderList& list) override;
};

}  // namespace engine
