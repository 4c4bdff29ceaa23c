// Base of the UI components that draw something in their element's rect (Image, TextLabel).
// A graphic with raycastTarget set is what a press lands on: the topmost one under the
// pointer takes it, whether or not a control is there to answer (see UiInput.h).
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Painter2D.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // A colour the graphic is multiplied with on top of `color`, set by the control that uses
    // it to show its state (a pressed button darkens), so code may set `color` freely.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    // Draws into `pixelRect` (window pixels); `pixelsPerUnit` converts reference pixels (font
    // sizes, radii) and `alpha` is the product of the canvas groups above, in [0, 1].
    virtual void Draw(Painter2D& painter, const Rect& pixelRect, Vec2 pixelsPerUnit, float alpha) const = 0;

protected:
    Color DrawColor(float alpha) const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha};
    }

private:
    Color tint_ = Color::White();
};

}  // namespace engine
