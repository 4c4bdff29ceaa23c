// The scene's directional light (the sun): it shines along its object's forward axis, with a
// colour scaled by `intensity`, over an ambient colour that lights every surface evenly. With
// `shadows`, surfaces within `shadowDistance` of the camera receive shadows from casters.
#pragma once

#include "engine/core/Color.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class Light : public RenderComponent {
public:
    Color color = Color::White();
    float intensity = 1;                        // >= 0
    Color ambientColor{0.45f, 0.47f, 0.55f, 1};  // added to every lit surface, scaled by its colour
    bool shadows = true;
    float shadowStrength = 0.55f;  // 0: no darkening .. 1: shadowed surfaces get ambient only
    float shadowDistance = 45;     // world units in front of the camera covered by the shadow map

    void Collect(RenderList& list) override;
};

}  // namespace engine
