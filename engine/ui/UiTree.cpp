/*
 * Walks a canvas's tree recursively, forwards to draw and backwards to hit-test. Both walks start
 * from a layout the size of the display and hand each node's layout to its children. Drawing also
 * carries down the multiplied alpha; the raycast carries the nearest running control and whether
 * the groups so far allow interaction.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Null for a child without a RectTransform; both walks then skip it and everything below it.
RectTransform* NodeOf(Transform* child) { return child->gameObject().GetComponent<RectTransform>(); }

// A disabled group counts as no group at all.
const CanvasGroup* RunningGroup(const CanvasGroup* group) {
    return group && group->isActiveAndEnabled() ? group : nullptr;
}

}  // namespace

void UiTree::Draw(Canvas& canvas, Painter2D& painter) {
    const Display& display = canvas.scene().display;
    DrawNode(canvas, RectTransform::Layout::Screen(display.width, display.height), 1, painter);
}

UiHit UiTree::Raycast(Canvas& canvas, Vec2 position) {
    const Display& display = canvas.scene().display;
    UiHit hit;
    RaycastNode(canvas, RectTransform::Layout::Screen(display.width, display.height), position, nullptr, true, hit);
    return hit;
}

void UiTree::DrawNode(RectTransform& node, const RectTransform::Layout& parent, float alpha, Painter2D& painter) {
    if (!node.gameObject().activeInHierarchy()) return;
    const RectTransform::Parts& parts = node.parts();
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
    if (const CanvasGroup* group = RunningGroup(parts.group)) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    // A faded-out subtree is skipped whole: screens hidden by a group cost nothing to draw.
    if (alpha <= 0) return;

    const RectTransform::Layout layout = node.LayoutIn(parent);
    const Rect pixels = layout.PixelRect();
    for (Graphic* g : parts.graphics)
        if (g->isActiveAndEnabled()) g->Draw(painter, pixels, layout.scale, alpha);
    for (Transform* child : node.transform().children())
        if (RectTransform* childNode = NodeOf(child)) DrawNode(*childNode, layout, alpha, painter);
}

// Children are tried before the node's own graphics and the last child first: the exact
// reverse of the drawing order, so the first hit is the one drawn on top.
bool UiTree::RaycastNode(RectTransform& node, const RectTransform::Layout& parent, Vec2 position,
                         Selectable* handler, bool interactable, UiHit& hit) {
    if (!node.gameObject().activeInHierarchy()) return false;
    const RectTransform::Parts& parts = node.parts();
    if (const CanvasGroup* group = RunningGroup(parts.group)) {
        // Ends this subtree only, so what lies behind can still be hit. Alpha is not consulted: a
        // group faded to 0 blocks until this flag is off.
        if (!group->blocksRaycasts) return false;
        interactable = interactable && group->interactable;
    }
    // A disabled control leaves the one above it in charge.
    if (parts.selectable && parts.selectable->isActiveAndEnabled()) handler = parts.selectable;

    const RectTransform::Layout layout = node.LayoutIn(parent);
    const auto& children = node.transform().children();
    // Children are tried without testing this node's rect, so one that sticks out of its parent
    // can still be hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (RectTransform* childNode = NodeOf(*it))
            if (RaycastNode(*childNode, layout, position, handler, interactable, hit)) return true;

    const Rect pixels = layout.PixelRect();
    for (auto it = parts.graphics.rbegin(); it != parts.graphics.rend(); ++it) {
        Graphic* g = *it;
        if (g->isActiveAndEnabled() && g->raycastTarget && pixels.Contains(position)) {
            // With no handler this is still a hit, just not interactable, which is how a plain
            // panel blocks presses.
            hit = {g, handler, interactable && handler && handler->interactable()};
            return true;
        }
    }
    return false;
}

}  // namespace engine
