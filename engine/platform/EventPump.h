// Turns SDL's events into the scene's input state and display size. Touches and the primary
// mouse button feed one primary pointer (the first finger down owns it until it lifts), in
// drawable pixels with the origin top-left, the same pixels the renderer and the UI use.
// Keys: Escape, Space, R, Enter, the arrows, A and D. Closing the window asks to quit.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

class Scene;
class Window;

class EventPump {
public:
    // Reads every pending event into scene.input (call input.BeginFrame first) and keeps
    // scene.display's size and density up to date with the window.
    void Poll(Scene& scene, const Window& window);

    // One event. Mouse positions arrive in window points and are scaled to drawable pixels by
    // the sizes last set.
    void Handle(const SDL_Event& event, Input& input);
    void SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
    // The display fields that follow from the sizes.
    void UpdateDisplay(Display& display) const;

private:
    Vec2 ToPixels(float pointX, float pointY) const;

    glm::ivec2 windowSize{1, 1};
    glm::ivec2 drawableSize{1, 1};
    std::optional<std::int64_t> primaryFinger;  // the SDL finger that owns the pointer
    bool mouseDown = false;
};

}  // namespace engine
