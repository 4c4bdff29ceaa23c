// The camera's world metrics: how much of the world the main camera's orthographic size spans
// on this screen. Computed once at start-up; nothing in the game reads them yet.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace game {

class Cam final : public engine::Component {
public:
    static Cam* instance;

    float worldHeight = 0;      // world units
    float worldHalfHeight = 0;  // world units
    float worldWidth = 0;       // world units
    float worldHalfWidth = 0;   // world units
    float screenAspectRatio = 0;  // screen height / width
    engine::Camera* camera = nullptr;

    // From the screen size of this moment and the orthographic size of the main camera (the
    // first running one, which the renderer draws through); zeros when there is none.
    void CalculateVariables();
    float ScreenAspectRation() const;
    float LeftSide() const;
    float RightSide() const;
    float TopOfScreen() const;
    float BottomOfScreen() const;
};

}  // namespace game
