// The place of a UI element inside its parent's rect, resolved to window pixels through the
// canvas above it (see Canvas.h). Every UI object carries one; an object without it is no part
// of the UI, and neither is anything below it.
//
// Units are reference pixels of the canvas, origin at the top-left, y down (as Input and
// Painter2D in window pixels). Anchors and pivot are fractions of a rect: (0, 0) is its top-left
// corner, (1, 1) its bottom-right. The anchors mark a sub-rect of the parent; sizeDelta is how
// much larger than that sub-rect the element is; anchoredPosition moves the pivot away from the
// point of the anchor rect that the pivot fractions name. The object's Transform local scale
// (x, y) scales the element and everything below it about the pivot (pop-ins tween it); the
// Transform's position and rotation play no part.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Painter2D.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Selectable;

// The five placement values of a RectTransform together, for building elements in code.
struct Anchors {
    Vec2 min{0.5f};
    Vec2 max{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0};  // reference pixels
    Vec2 size{100};    // reference pixels

    // Covers the parent, `inset` reference pixels in from each edge.
    static Anchors Fill(float inset = 0);
    // A fixed size; `anchor` is both the parent point it hangs from and its own pivot
    // ({0.5, 0.5} centred, {0.5, 1} at the bottom middle), moved by `position`.
    static Anchors At(Vec2 anchor, Vec2 size, Vec2 position = Vec2(0));
    // Stretches over the fraction [min, max] of the parent, e.g. a top bar {0, 0}-{1, 0.1}.
    static Anchors Span(Vec2 min, Vec2 max);
};

class RectTransform : public Component {
public:
    // Where an element lies: its rect in its own frame, and the map of that frame to window
    // pixels (pixel = offset + scale * point; scale is per axis and never rotates).
    struct Layout {
        Rect rect;       // reference pixels
        Vec2 offset{0};  // window pixels
        Vec2 scale{1};   // window pixels per reference pixel

        Rect PixelRect() const;
        // The layout of a whole window at one pixel per unit.
        static Layout Screen(int width, int height);
    };

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};  // reference pixels
    Vec2 sizeDelta{100};       // reference pixels; a size below zero counts as zero

    void Place(const Anchors& anchors);

    // This element's layout inside its parent's: a handful of multiply-adds, cheap enough to
    // redo in every draw and hit-test pass, which always use the current values.
    virtual Layout LayoutIn(const Layout& parent) const;
    // The layout right now, walking up to the canvas (or to the window when there is none).
    Layout CurrentLayout() const;
    Rect PixelRect() const { return CurrentLayout().PixelRect(); }

private:
    friend class UiTree;

    // The UI components of this object, looked up once: objects never lose a component while
    // they live, so the list only needs refreshing when the object's component count grows.
    struct Parts {
        CanvasGroup* group = nullptr;
        Selectable* selectable = nullptr;
        std::vector<Graphic*> graphics;  // in the order they were added, drawn in that order
    };
    const Parts& parts();

    Parts parts_;
    std::size_t partsFromComponents = 0;
};

}  // namespace engine
