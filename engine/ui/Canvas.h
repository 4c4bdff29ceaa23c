// The root of one UI tree: it sizes its own object to the window and scales everything below
// from a reference resolution, so screens are laid out once in reference pixels and fit any
// window. The Canvas is its object's RectTransform (do not add another one); the root rect
// always covers the window, so the canvas object's own anchors and Transform scale are unused.
//
// Scale-to-fit: the window-pixels-per-reference-pixel factor is the window width over the
// reference width (matchWidthOrHeight 0), the height over the reference height (1), or a blend
// of the two on a log scale in between, so 0.5 treats a window twice as wide and half as tall
// as the reference like the reference itself. The root rect spans the window in reference
// pixels: with width matched, a taller window gives a taller root rect.
//
// Canvases are drawn in ascending sortOrder (equal orders in creation order), each over the
// ones before it, and presses go to the topmost. A Canvas inside another canvas's tree is laid
// out over the window like a root, but drawn as part of the outer tree at its place there.
#pragma once

#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

class Scene;

class Canvas final : public RectTransform {
public:
    Vec2 referenceResolution{1080, 1920};  // reference pixels, both > 0
    float matchWidthOrHeight = 0;          // 0 (width) to 1 (height)
    int sortOrder = 0;

    Canvas();
    ~Canvas() override;

    // Window pixels per reference pixel for scene().display (1 for an empty window).
    float ScaleFactor() const;
    Layout LayoutIn(const Layout& parent) const override;

    // Makes sure the scene has a UiInput to deliver presses (see UiInput.h).
    void Begin() override;

    // The running canvases of `scene` that have no canvas above them, in drawing order.
    static void CollectRoots(Scene& scene, std::vector<Canvas*>& out);
};

}  // namespace engine
