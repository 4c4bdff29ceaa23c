/*
 * Turns the main camera's orthographic size and the display's shape into world-space extents, and
 * gives the screen edges as offsets from this component's own position. CalculateVariables must
 * run before the edge methods, which until then return the bare position because the half sizes
 * start at 0.
 */
#include "game/camera/Cam.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace game {

Cam* Cam::instance = nullptr;

namespace {

engine::Camera* MainCamera(engine::Scene& scene) {
    engine::Camera* found = nullptr;
    scene.ForEachRunning([&found](engine::Component& c) {
        if (!found) found = dynamic_cast<engine::Camera*>(&c);
    });
    return found;
}

}  // namespace

float Cam::ScreenAspectRation() const {
    const engine::Display& display = scene().display;
    return static_cast<float>(display.height) / static_cast<float>(display.width);
}

void Cam::CalculateVariables() {
    const engine::Camera* main = MainCamera(scene());
    const float orthographicSize = main ? main->orthographicSize : 0.0f;
    screenAspectRatio = ScreenAspectRation();
    worldHeight = 2 * orthographicSize;
    worldHalfHeight = orthographicSize;
    // The ratio is height over width, hence the division: size 5 on a 1000 x 2000 screen gives
    // ratio 2, height 10, width 5.
    worldWidth = worldHeight / screenAspectRatio;
    worldHalfWidth = worldWidth * 0.5f;
}

float Cam::LeftSide() const { return transform().position().x - worldHalfWidth; }
float Cam::RightSide() const { return transform().position().x + worldHalfWidth; }
float Cam::TopOfScreen() const { return transform().position().y + worldHalfHeight; }
float Cam::BottomOfScreen() const { return transform().position().y - worldHalfHeight; }

}  // namespace game
