/*
 * Empties SDL's event queue once a frame and leaves the result in the scene's input and display.
 * Poll refreshes the two sizes first, hands each event to Handle, then publishes the display
 * fields and runs the virtual pointer on whatever keys and stick the events left behind. Mouse and
 * touch compete for one pointer: mouseDown and primaryFinger are not both set, because a press
 * from one is refused while the other holds. Controllers stay open from their added event until
 * they are removed or the pump is destroyed.
 */
#include "engine/platform/EventPump.h"

#include <algorithm>
#include <optional>

#include <SDL.h>

#include "engine/core/Scene.h"
#include "engine/platform/Window.h"

namespace engine {
namespace {

// Keycodes follow the keyboard layout, so A and D are the keys that type those letters, wherever
// they sit. Keys without an entry give nothing, and Handle ignores them.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_r: return Key::R;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        default: return std::nullopt;
    }
}

}  // namespace

// Controllers are closed while their subsystem still runs; the subsystem is given up only if Poll
// managed to start it.
EventPump::~EventPump() {
    for (SDL_GameController* controller : controllers) SDL_GameControllerClose(controller);
    if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void EventPump::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) controllers.push_back(controller);
}

// Removal events carry an instance id, unlike added events, which carry a device index, so the
// open controllers are searched for it. An id that was not opened changes nothing.
void EventPump::CloseController(std::int32_t instanceId) {
    for (auto it = controllers.begin(); it != controllers.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
            SDL_GameControllerClose(*it);
            controllers.erase(it);
            // No further axis event will come from this controller, so a stick it left tilted
            // would keep steering.
            virtualPointer.SetStick(0);
            return;
        }
}

void EventPump::SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    // At least 1 on each axis, since the window size is a divisor in UpdateDisplay and ToPixels.
    windowSize = glm::max(windowPoints, glm::ivec2(1));
    drawableSize = glm::max(drawablePixels, glm::ivec2(1));
}

void EventPump::UpdateDisplay(Display& display) const {
    display.width = drawableSize.x;
    display.height = drawableSize.y;
    // 1080 pixels across 540 points give a density of 2.
    display.pixelDensity = static_cast<float>(drawableSize.x) / static_cast<float>(windowSize.x);
}

// With a 540x960 window on a 1080x1920 drawable, a mouse at (100, 50) lands on pixel (200, 100).
Vec2 EventPump::ToPixels(float x, float y) const {
    return {x * static_cast<float>(drawableSize.x) / static_cast<float>(windowSize.x),
            y * static_cast<float>(drawableSize.y) / static_cast<float>(windowSize.y)};
}

void EventPump::Poll(Scene& scene, const Window& window) {
    // Controllers already plugged in arrive as "added" events once the subsystem starts.
    if (!controllersStarted) controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    SetSizes(window.windowSize(), window.drawableSize());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Applied before the rest of the queue, so mouse positions after a resize scale by the new
        // sizes.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            SetSizes(window.windowSize(), window.drawableSize());
        if ((event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED) ||
            event.type == SDL_APP_WILLENTERBACKGROUND)
            scene.GoToBackground();
        Handle(event, scene.input);
    }
    UpdateDisplay(scene.display);
    // The last frame's length stands in for this one's, which is not known yet.
    const float seconds = std::min(scene.time.unscaledDeltaTime, scene.time.maximumDeltaTime);
    virtualPointer.Update(scene.input, scene.display, seconds, mouseDown || primaryFinger.has_value());
}

void EventPump::Handle(const SDL_Event& e, Input& input) {
    const Vec2 drawable(drawableSize);
    switch (e.type) {
        case SDL_QUIT:
            input.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            // A button or finger lifted outside a window that lost focus is never reported:
            // let go of everything rather than steer on forever.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.ReleasePointer();
                for (std::size_t k = 0; k < input.keyHeld.size(); ++k) input.ReleaseKey(static_cast<Key>(k));
                primaryFinger.reset();
                mouseDown = false;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || primaryFinger) break;
            mouseDown = true;
            virtualPointer.Yield(input);
            input.PressPointer(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only if its press was taken, so lifting the button cannot end a
            // finger's press.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
            mouseDown = false;
            input.MovePointer(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            input.ReleasePointer();
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || primaryFinger) break;
            input.MovePointer(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        // Finger positions come normalised to 0..1 of the window.
        case SDL_FINGERDOWN:
            if (primaryFinger || mouseDown) break;
            primaryFinger = static_cast<std::int64_t>(e.tfinger.fingerId);
            virtualPointer.Yield(input);
            input.PressPointer({e.tfinger.x * drawable.x, e.tfinger.y * drawable.y});
            break;
        case SDL_FINGERMOTION:
            // An empty primaryFinger equals no id, so fingers that do not own the pointer are
            // dropped here too.
            if (primaryFinger != static_cast<std::int64_t>(e.tfinger.fingerId)) break;
            input.MovePointer({e.tfinger.x * drawable.x, e.tfinger.y * drawable.y});
            break;
        case SDL_FINGERUP:
            if (primaryFinger != static_cast<std::int64_t>(e.tfinger.fingerId)) break;
            primaryFinger.reset();
            input.MovePointer({e.tfinger.x * drawable.x, e.tfinger.y * drawable.y});
            input.ReleasePointer();
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (auto k = KeyOf(e.key.keysym.sym)) input.PressKey(*k);
            break;
        case SDL_KEYUP:
            if (auto k = KeyOf(e.key.keysym.sym)) input.ReleaseKey(*k);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // Axis values run from -32768 to 32767, so full left comes out a hair beyond -1.
                // Controllers share this one stick: the last to move sets it.
                virtualPointer.SetStick(static_cast<float>(e.caxis.value) / 32767.0f);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) virtualPointer.Tap();
            break;
        default:
            break;
    }
}

}  // namespace engine
