// The two walks over a canvas's tree: drawing front to back in hierarchy order (a parent, then
// its children in order, so later siblings and children lie on top) and finding the topmost
// raycast target under a point (the same order backwards). Both resolve the layout from the
// canvas down as they go and skip inactive objects with everything below them.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;
class Painter2D;
class Selectable;

struct UiHit {
    Graphic* graphic = nullptr;     // the topmost raycast target under the point, or nullptr
    Selectable* handler = nullptr;  // the nearest running control on its object or above
    bool interactable = false;      // the handler may act: it and every canvas group above allow it

    explicit operator bool() const { return graphic != nullptr; }
};

class UiTree {
public:
    static void Draw(Canvas& canvas, Painter2D& painter);
    // `position` in window pixels.
    static UiHit Raycast(Canvas& canvas, Vec2 position);

private:
    static void DrawNode(RectTransform& node, const RectTransform::Layout& parent, float alpha, Painter2D& painter);
    static bool RaycastNode(RectTransform& node, const RectTransform::Layout& parent, Vec2 position,
                            Selectable* handler, bool interactable, UiHit& hit);
};

}  // namespace engine
