// Turns SDL's events into the scene's input state and display size. Touches and the primary
// mouse button feed one primary pointer (the first finger down owns it until it lifts), in
// drawable pixels with the origin top-left, the same pixels the renderer and the UI use.
// Keys: Escape, Space, R, Enter, the arrows, A and D. Closing the window asks to quit;
// minimising it (or a phone's system sending the app away) sends the scene to the background.
// Game controllers: the left stick and the A button, which with the arrows, A/D, Enter and Up
// drive a VirtualPointer; a real touch or mouse press takes the pointer back from it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/VirtualPointer.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Scene;
class Window;

class EventPump {
public:
    EventPump() = default;
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;
    ~EventPump();

    // Reads every pending event into scene.input (call input.BeginFrame first), lets the virtual
    // pointer act on this frame's keys and stick, and keeps scene.display's size and density up
    // to date with the window.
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
    void OpenController(int deviceIndex);
    void CloseController(std::int32_t instanceId);

    std::optional<std::int64_t> primaryFinger;  // the SDL finger that owns the pointer
    bool mouseDown = false;
    VirtualPointer virtualPointer;
    bool controllersStarted = false;
    std::vector<_SDL_GameController*> controllers;
};

}  // namespace engine
