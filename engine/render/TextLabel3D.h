// Text placed in the world: drawn in the object's xy plane, facing -z like a sprite (rotate the
// object 90 degrees about x to lay it on the ground, readable from behind). All labels of a
// frame share one font atlas and are drawn together.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Painter2D.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class TextLabel3D : public RenderComponent {
public:
    std::string text;
    float size = 1;                  // line height, world units (before the transform's scale)
    Color color = Color::White();
    TextAlign alignment = TextAlign::MiddleCenter;  // which point of the text block sits on the object
    FontWeight weight = FontWeight::Bold;
    float wrapWidth = 0;             // world units; <= 0: no wrapping
    bool billboard = false;          // turn to face the camera
    bool onTop = false;              // drawn over everything else, never hidden behind the scene
    // > 0: a rim of outlineColor this wide (world units, up to about a tenth of size) around
    // every letter. Its alpha is its own: a label that fades chooses how its rim follows.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    void Collect(RenderList& list) override;
};

}  // namespace engine
