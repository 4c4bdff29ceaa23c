// Turns the page's DOM events into the scene's input state and display size, like the desktop
// event pump does with SDL's. Touches are the primary pointer (the first finger down owns it
// until it lifts); the left mouse button drives the same pointer when no finger is down.
// Positions are drawing-buffer pixels with the origin top-left, the pixels the renderer and the
// UI use. Keys: Escape, Space, R, Enter, the arrows, A and D, by their physical position.
// Game controllers with the standard layout: the left stick and the bottom face button. As on
// the desktop, the arrows, A/D, Enter, Up and the controller drive a VirtualPointer, and a real
// touch or mouse press takes the pointer back from it.
//
// The browser delivers events between frames, so they are queued as they come and applied by
// Poll after the frame's Input::BeginFrame: a tap that starts and ends between two frames still
// shows as pressed and released in the next one. The page is not scrolled or zoomed by touches
// on the canvas, and touches do not also arrive as emulated mouse events.
//
// Every touch end, mouse button release and key press also resumes the page's suspended audio
// contexts: browsers keep audio silent until such a gesture, and only inside its handler.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/VirtualPointer.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenUiEvent;
struct EmscriptenFocusEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenOrientationChangeEvent;
struct EmscriptenGamepadEvent;

namespace engine {

class Scene;
class WebCanvas;

class BrowserEvents {
public:
    // Listens on the canvas (pointer) and the window (keys, size, focus) until destroyed.
    explicit BrowserEvents(WebCanvas& canvas);
    ~BrowserEvents();
    BrowserEvents(const BrowserEvents&) = delete;
    BrowserEvents& operator=(const BrowserEvents&) = delete;

    // Applies every queued event to scene.input (call input.BeginFrame first), lets the virtual
    // pointer act on this frame's keys and controllers, refits the canvas after a resize or
    // rotation, and keeps scene.display's size and density current.
    void Poll(Scene& scene);

    // Called inside the event when the page is hidden: the tab is switched away, the phone
    // goes to another app or the page is closing. It may never be shown again, and no frame
    // runs while hidden, so anything worth keeping must be saved right here.
    std::function<void()> onHidden;

private:
    struct Event {
        enum class Kind : std::uint8_t { Press = 0, Move = 1, Release = 2, KeyDown = 3, KeyUp = 4, LetGo = 5 };
        Kind kind;
        Vec2 at{0};  // pixels, for the pointer kinds
        Key key = Key::Count;
    };

    Vec2 ToPixels(long cssX, long cssY) const;
    void Push(Event::Kind kind, Vec2 at = Vec2{0}, Key key = Key::Count) { queue.push_back({kind, at, key}); }
    // A pointer or key held when the page loses focus never reports its release: let go of all.
    void LetGo();
    static void ResumeAudio();
    // Reads the controllers' stick and button into the virtual pointer (only once one has
    // announced itself: until then the page sees none).
    void PollControllers();

    static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static int OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int OnResize(int type, const EmscriptenUiEvent* event, void* self);
    static int OnOrientation(int type, const EmscriptenOrientationChangeEvent* event, void* self);
    static int OnBlur(int type, const EmscriptenFocusEvent* event, void* self);
    static int OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static int OnControllerConnected(int type, const EmscriptenGamepadEvent* event, void* self);

    WebCanvas& canvas;
    std::vector<Event> queue;
    std::optional<long> primaryTouch;  // the identifier of the finger that owns the pointer
    bool mouseDown = false;
    bool resized = true;  // the first Poll fits the canvas
    VirtualPointer virtualPointer;
    bool controllerConnected = false;
    bool controllerButtonHeld = false;
};

}  // namespace engine
