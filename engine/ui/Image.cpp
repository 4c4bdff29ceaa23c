/*
 * Draws the texture when one is set, otherwise a plain fill whose corner radius follows the
 * smaller axis scale.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::Draw(Painter2D& painter, const Rect& pixelRect, Vec2 pixelsPerUnit, float alpha) const {
    const Color c = DrawColor(alpha);
    if (texture) {
        painter.DrawImage(pixelRect, texture, c, uvRect);
        return;
    }
    painter.FillRect(pixelRect, c, cornerRadius * std::min(pixelsPerUnit.x, pixelsPerUnit.y));
}

}  // namespace engine
