#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace engine {

float TextLabel::FittedPixelSize(const Painter2D& painter, const Rect& pixelRect, float pixelsPerUnit) const {
    const float size = fontSize * pixelsPerUnit;
    if (minFontSize <= 0 || text.empty()) return size;
    const Vec2 measured = painter.MeasureText(text, size, wrap ? pixelRect.width : 0);
    // One measurement gives the factor: a line's width grows with the size, and wrapped text's
    // height with about its square (more lines, each taller). Line breaks make both estimates,
    // close enough for a label that must not overflow by much.
    float fit = 1;
    if (!wrap && measured.x > pixelRect.width && measured.x > 0) fit = pixelRect.width / measured.x;
    if (wrap && measured.y > pixelRect.height && measured.y > 0) fit = std::sqrt(pixelRect.height / measured.y);
    return std::max(size * fit, minFontSize * pixelsPerUnit);
}

void TextLabel::Draw(Painter2D& painter, const Rect& pixelRect, Vec2 pixelsPerUnit, float alpha) const {
    if (text.empty()) return;
    // The weight is painter state: set it for this label's measuring and drawing only, and
    // leave the painter Regular, as the next label expects.
    if (bold) painter.SetFontWeight(FontWeight::Bold);
    const float size = FittedPixelSize(painter, pixelRect, pixelsPerUnit.y);
    const Color fill = DrawColor(alpha);
    if (outlineWidth > 0) {
        // Scaled with the fitted size, so a shrunk label keeps its proportions.
        const float rim = outlineWidth * size / fontSize;
        const Color rimColor{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * fill.a};
        painter.DrawTextOutline(pixelRect, text, size, rimColor, alignment, wrap, rim);
    }
    painter.DrawText(pixelRect, text, size, fill, alignment, wrap);
    if (bold) painter.SetFontWeight(FontWeight::Regular);
}

}  // namespace engine
