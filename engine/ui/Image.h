// A filled rectangle, optionally textured and with rounded corners: panels, backdrops, faders,
// blockers, slider fills and knobs.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
public:
    const Texture* texture = nullptr;  // nullptr: plain colour; not owned
    Rect uvRect{0, 0, 1, 1};            // part of the texture shown, [0, 1] from its top-left
    float cornerRadius = 0;             // reference pixels; plain-colour images only

    void Draw(Painter2D& painter, const Rect& pixelRect, Vec2 pixelsPerUnit, float alpha) const override;
};

}  // namespace engine
