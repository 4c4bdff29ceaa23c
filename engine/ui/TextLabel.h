// A line or block of text in its element's rect. Sizes are in reference pixels, so text scales
// with the canvas like everything else.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class TextLabel final : public Graphic {
public:
    std::string text;
    float fontSize = 40;  // line height, reference pixels, > 0
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = false;    // break lines at the rect's width; otherwise a long line runs past it
    bool bold = false;
    // > 0: a text too wide (or, wrapping, too tall) for the rect shrinks, down to this size.
    float minFontSize = 0;  // reference pixels
    // > 0: a rim of outlineColor this wide (reference pixels) around every letter, so the text
    // reads over any background; it fades with the text's own alpha.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    // Labels do not catch presses unless asked to, so text laid over a control or over the
    // game never swallows a touch meant for what lies under it.
    TextLabel() { raycastTarget = false; }

    void Draw(Painter2D& painter, const Rect& pixelRect, Vec2 pixelsPerUnit, float alpha) const override;

    // The line height it would be drawn at in `pixelRect`, in window pixels (after any shrink),
    // measured in the painter's current weight.
    float FittedPixelSize(const Painter2D& painter, const Rect& pixelRect, float pixelsPerUnit) const;
};

}  // namespace engine
