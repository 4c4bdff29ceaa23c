// Draws the UI of a scene into a painter: every running root canvas in sortOrder (see
// Canvas.h), then the overlay pass, calling DrawOverlay of every running component in creation
// order. The platform loop calls it after the 3D scene each frame; tests call it with a
// recording painter.
#pragma once

namespace engine {

class Painter2D;
class Scene;

class UiRenderer {
public:
    static void Draw(Scene& scene, Painter2D& painter);
};

}  // namespace engine
