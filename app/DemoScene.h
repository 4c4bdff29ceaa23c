// A small scene that shows what the engine draws until the game's own scene takes the window:
// a truck carrying a tower of boxes along a road over the sea, rows of bright boxes with soft
// shadows, a colour gate with sparkles, multiplier tiles with world labels, fog into a sky
// backdrop, confetti on every tap and a 2D title panel.
#pragma once

namespace engine {
class Renderer;
class Scene;
}  // namespace engine

namespace app {

class DemoScene {
public:
    static void Build(engine::Scene& scene, engine::Renderer& renderer);
};

}  // namespace app
