/*
 * Resolves anchors into a rect and a frame-to-pixel map, one parent at a time. CurrentLayout
 * recurses up to the topmost RectTransform, then applies LayoutIn on the way back down, so each
 * element builds on its parent's finished layout. No layout is stored; only the component lookup
 * in parts is cached.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

Anchors Anchors::Fill(float inset) {
    // The size is relative to the anchor span, so an inset of 10 in a parent 200 wide gives 200 -
    // 20 = 180, centred.
    return {.min = Vec2(0), .max = Vec2(1), .pivot = Vec2(0.5f), .position = Vec2(0), .size = Vec2(-2 * inset)};
}

Anchors Anchors::At(Vec2 anchor, Vec2 size, Vec2 position) {
    return {.min = anchor, .max = anchor, .pivot = anchor, .position = position, .size = size};
}

Anchors Anchors::Span(Vec2 min, Vec2 max) {
    return {.min = min, .max = max, .pivot = Vec2(0.5f), .position = Vec2(0), .size = Vec2(0)};
}

Rect RectTransform::Layout::PixelRect() const {
    return {offset.x + scale.x * rect.x, offset.y + scale.y * rect.y, scale.x * rect.width, scale.y * rect.height};
}

RectTransform::Layout RectTransform::Layout::Screen(int width, int height) {
    return {.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)}, .offset = Vec2(0), .scale = Vec2(1)};
}

void RectTransform::Place(const Anchors& anchors) {
    anchorMin = anchors.min;
    anchorMax = anchors.max;
    pivot = anchors.pivot;
    anchoredPosition = anchors.position;
    sizeDelta = anchors.size;
}

RectTransform::Layout RectTransform::LayoutIn(const Layout& parent) const {
    const Vec2 parentOrigin(parent.rect.x, parent.rect.y);
    const Vec2 parentSize(parent.rect.width, parent.rect.height);
    const Vec2 cornerMin = parentOrigin + anchorMin * parentSize;
    const Vec2 cornerMax = parentOrigin + anchorMax * parentSize;
    const Vec2 size = glm::max(cornerMax - cornerMin + sizeDelta, Vec2(0));
    // With equal anchors the span is zero and the pivot point is just the anchor plus
    // anchoredPosition.
    const Vec2 pivotPoint = cornerMin + (cornerMax - cornerMin) * pivot + anchoredPosition;
    const Vec2 origin = pivotPoint - size * pivot;

    // The element's frame is the parent's frame scaled about the pivot point, so the pivot
    // stays put while a scale tween grows the element (and its children) out of it.
    const Vec2 s(transform().localScale());
    Layout layout;
    layout.rect = {origin.x, origin.y, size.x, size.y};
    // Keeps the pivot's pixel fixed: with parent offset 0, parent scale 2, pivot point 100 and s
    // 0.5, the offset is 100 and the scale 1, so the pivot lands on 200 as before.
    layout.offset = parent.offset + parent.scale * pivotPoint * (Vec2(1) - s);
    layout.scale = parent.scale * s;
    return layout;
}

RectTransform::Layout RectTransform::CurrentLayout() const {
    const GameObject* parentObject = gameObject().parent();
    const RectTransform* parentRect = parentObject ? parentObject->GetComponent<RectTransform>() : nullptr;
    // Only the direct parent is asked; if it has no RectTransform, the window serves as the
    // parent, even if one exists higher up.
    if (parentRect) return LayoutIn(parentRect->CurrentLayout());
    const Display& display = scene().display;
    return LayoutIn(Layout::Screen(display.width, display.height));
}

const RectTransform::Parts& RectTransform::parts() {
    const auto& components = gameObject().components();
    // The component count is the cache key, so adding a component triggers a rebuild on the next
    // call.
    if (components.size() == partsFromComponents) return parts_;
    parts_ = {};
    for (const auto& c : components) {
        if (auto* graphic = dynamic_cast<Graphic*>(c.get())) parts_.graphics.push_back(graphic);
        // The first group and the first selectable win, while every graphic is collected.
        if (!parts_.group) parts_.group = dynamic_cast<CanvasGroup*>(c.get());
        if (!parts_.selectable) parts_.selectable = dynamic_cast<Selectable*>(c.get());
    }
    partsFromComponents = components.size();
    return parts_;
}

}  // namespace engine
