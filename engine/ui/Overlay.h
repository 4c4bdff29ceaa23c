// The immediate-mode overlay pass: what components draw in their DrawOverlay hook, on top of
// every canvas, in window pixels (origin top-left, y down) with no layout or scaling. Calls
// draw in order, later ones on top; nothing is kept between frames.
#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Painter2D.h"

namespace engine {

class Overlay {
public:
    // `width` x `height` is the window in pixels, for components that place things by it.
    Overlay(Painter2D& painter, int width, int height) : painter(painter), width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }

    // Text of `fontSize` pixels line height placed in `rect` by `align`, on one line.
    void Label(const Rect& rect, std::string_view text, float fontSize, Color color,
               TextAlign align = TextAlign::UpperLeft) {
        painter.DrawText(rect, text, fontSize, color, align, false);
    }
    // cornerRadius in pixels.
    void FillRect(const Rect& rect, Color color, float cornerRadius = 0) { painter.FillRect(rect, color, cornerRadius); }
    Vec2 MeasureText(std::string_view text, float fontSize) const { return painter.MeasureText(text, fontSize, 0); }

private:
    Painter2D& painter;
    int width_;
    int height_;
};

}  // namespace engine
