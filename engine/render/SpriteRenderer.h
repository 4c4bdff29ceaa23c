// A flat textured (or plain) rectangle of `size` world units in the object's xy plane, facing
// -z, centred on the object; blended and sorted with the other see-through things. A billboard
// sprite always turns to face the camera. Sprites are drawn without fog.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public RenderComponent {
public:
    enum class Facing : std::uint8_t { Fixed = 0, Billboard = 1 };

    std::shared_ptr<Texture> texture;  // nullptr: the plain colour
    Color color = Color::White();      // tints the texture; alpha blends
    Vec2 size{1, 1};                   // world units, before the transform's scale
    Facing facing = Facing::Fixed;
    int sortingOrder = 0;              // higher draws later (on top); equal orders sort by distance

    // Shows the whole texture at `pixelsPerUnit` texture pixels per world unit.
    void SetTexture(std::shared_ptr<Texture> t, float pixelsPerUnit = 100);

    void Collect(RenderList& list) override;
};

}  // namespace engine
