#include "engine/ui/UiRenderer.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/UiTree.h"

namespace engine {

void UiRenderer::Draw(Scene& scene, Painter2D& painter) {
    // Kept from frame to frame, so drawing the UI allocates nothing; one frame draws at a time.
    static std::vector<Canvas*> canvases;
    Canvas::CollectRoots(scene, canvases);
    for (Canvas* canvas : canvases) UiTree::Draw(*canvas, painter);

    Overlay overlay(painter, scene.display.width, scene.display.height);
    scene.ForEachRunning([&](Component& c) { c.DrawOverlay(overlay); });
}

}  // namespace engine
