// Immediate 2D drawing in window pixels (origin top-left, y down), the contract between the UI
// toolkit (engine/ui) and whoever draws: the GL renderer in a window, a recording twin headless.
// Calls draw in order, later calls on top.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels

    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class TextAlign : std::uint8_t {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class FontWeight : std::uint8_t { Regular = 0, Bold = 1 };

class Painter2D {
public:
    virtual ~Painter2D() = default;

    // A filled rectangle; cornerRadius in pixels rounds its corners.
    virtual void FillRect(const Rect& rect, Color color, float cornerRadius = 0) = 0;
    // A texture (nullptr: plain colour) stretched over rect, tinted; uv in [0, 1] texture space.
    virtual void DrawImage(const Rect& rect, const Texture* texture, Color tint, const Rect& uv = {0, 0, 1, 1}) = 0;
    // Text of `pixelSize` pixels line height, placed in rect by `align`; wraps at rect.width
    // when `wrap`, otherwise runs past it. Understands no markup.
    virtual void DrawText(const Rect& rect, std::string_view text, float pixelSize, Color color,
                          TextAlign align, bool wrap) = 0;
    // The rim of the same text: its glyphs grown by `outlinePixels` (up to about a tenth of the
    // line height), to be drawn under the text itself so the two read as outlined letters. A
    // painter that cannot draw rims draws nothing.
    virtual void DrawTextOutline(const Rect& /*rect*/, std::string_view /*text*/, float /*pixelSize*/,
                                 Color /*color*/, TextAlign /*align*/, bool /*wrap*/, float /*outlinePixels*/) {}
    // Size in pixels the text would take; wrapWidth <= 0 means no wrapping.
    virtual Vec2 MeasureText(std::string_view text, float pixelSize, float wrapWidth) const = 0;
    // The weight of later DrawText and MeasureText calls; a painter starts each frame Regular.
    virtual void SetFontWeight(FontWeight /*weight*/) {}
};

}  // namespace engine
