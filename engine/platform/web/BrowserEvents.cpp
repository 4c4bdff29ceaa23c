/*
 * Collects browser input in callbacks and replays it into the scene once a frame. The callbacks
 * convert positions to drawable pixels and queue events, while primaryTouch and mouseDown change
 * at once, so that touch and mouse cannot both own the pointer. Poll first refits the canvas if a
 * resize was flagged, then applies the queue in order, updates the display, samples the
 * controllers and runs the virtual pointer last, on the input that results. Audio is resumed from
 * within the input callbacks, where the browser can count a user gesture.
 */
#include "engine/platform/web/BrowserEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/Scene.h"
#include "engine/platform/web/WebCanvas.h"

// Emscripten's OpenAL keeps one Web Audio context per ALC context.
EM_JS(void, huehauler_resume_audio, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
        var context = AL.contexts[id];
        // Browsers may hold audio suspended until the user acts, so this has to run from an input
        // handler to take effect.
        if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
    }
});

namespace engine {
namespace {

// The DOM's KeyboardEvent.code names the physical key, so WASD-style keys stay put on any layout.
std::optional<Key> KeyOf(const char* code) {
    static constexpr struct {
        const char* code;
        Key key;
    } kKeys[] = {
        {"Escape", Key::Escape},   {"Space", Key::Space},       {"KeyR", Key::R},
        {"Enter", Key::Enter},     {"NumpadEnter", Key::Enter}, {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},
        {"KeyA", Key::A},          {"KeyD", Key::D},
    };
    for (const auto& k : kKeys)
        if (std::strcmp(code, k.code) == 0) return k.key;
    return std::nullopt;
}

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

}  // namespace

// Each callback gets this object's address as its user data, so the object must stay in place
// until the destructor takes them off again.
BrowserEvents::BrowserEvents(WebCanvas& canvas) : canvas(canvas) {
    const char* target = canvas.selector().c_str();
    emscripten_set_touchstart_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(target, this, EM_FALSE, OnMouse);
    // On the window, so a drag that ends off the canvas still lets go.
    emscripten_set_mouseup_callback(kWindow, this, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(kWindow, this, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(kWindow, this, EM_FALSE, OnKey);
    emscripten_set_resize_callback(kWindow, this, EM_FALSE, OnResize);
    emscripten_set_orientationchange_callback(this, EM_FALSE, OnOrientation);
    emscripten_set_blur_callback(kWindow, this, EM_FALSE, OnBlur);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_gamepadconnected_callback(this, EM_FALSE, OnControllerConnected);
}

BrowserEvents::~BrowserEvents() {
    const char* target = canvas.selector().c_str();
    // A null callback removes the handler. Every registration in the constructor needs its
    // counterpart here, or a later event would call in with a dangling pointer.
    emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_resize_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_orientationchange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_gamepadconnected_callback(nullptr, EM_FALSE, nullptr);
}

Vec2 BrowserEvents::ToPixels(long cssX, long cssY) const {
    // A canvas of 400x800 CSS pixels with an 800x1600 drawable scales by 2, so (100, 50) becomes
    // (200, 100). The size used is the one at the time of the event, before Poll applies a pending
    // resize.
    const Vec2 scale = Vec2(canvas.drawableSize()) / canvas.cssSize();
    return Vec2(static_cast<float>(cssX), static_cast<float>(cssY)) * scale;
}

void BrowserEvents::ResumeAudio() { huehauler_resume_audio(); }

void BrowserEvents::LetGo() {
    // The ownership marks clear now, but the scene's input is released only when Poll reaches the
    // queued event, after anything queued earlier.
    primaryTouch.reset();
    mouseDown = false;
    Push(Event::Kind::LetGo);
}

int BrowserEvents::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& events = *static_cast<BrowserEvents*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are merely still down; only those this event is about
        // matter.
        if (!t.isChanged) continue;
        const Vec2 at = events.ToPixels(t.targetX, t.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                // A second finger is ignored for as long as the first is down, and does not take
                // over when the first lifts.
                if (events.primaryTouch || events.mouseDown) break;
                events.primaryTouch = t.identifier;
                events.Push(Event::Kind::Press, at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                if (events.primaryTouch == t.identifier) events.Push(Event::Kind::Move, at);
                break;
            default:  // end or cancel
                if (events.primaryTouch != t.identifier) break;
                events.primaryTouch.reset();
                // The move puts the pointer where the finger lifted before the release.
                events.Push(Event::Kind::Move, at);
                events.Push(Event::Kind::Release, at);
                break;
        }
    }
    // Lifting a finger counts as a user gesture in browsers, where touching down may not.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) ResumeAudio();
    return EM_TRUE;  // no scrolling, no zoom, no emulated mouse events
}

int BrowserEvents::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& events = *static_cast<BrowserEvents*>(self);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // Returning EM_TRUE cancels the browser's default action, so only a press that is
            // taken does that.
            if (e->button != 0 || events.primaryTouch || events.mouseDown) return EM_FALSE;
            events.mouseDown = true;
            events.Push(Event::Kind::Press, events.ToPixels(e->targetX, e->targetY));
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (events.primaryTouch) return EM_FALSE;
            events.Push(Event::Kind::Move, events.ToPixels(e->targetX, e->targetY));
            return EM_FALSE;
        default:  // mouse up, anywhere on the page: its position is not canvas-relative
            // Comes before the button test, so releasing any button can wake the audio.
            ResumeAudio();
            if (e->button != 0 || !events.mouseDown) return EM_FALSE;
            events.mouseDown = false;
            events.Push(Event::Kind::Release);
            return EM_FALSE;
    }
}

int BrowserEvents::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto& events = *static_cast<BrowserEvents*>(self);
    const std::optional<Key> key = KeyOf(e->code);
    // Comes before the key is filtered, so a key without a mapping can wake the audio too.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) ResumeAudio();
    if (!key) return EM_FALSE;  // the browser's own shortcuts keep working
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        // Auto-repeat is not queued, yet still ends in EM_TRUE so that a held arrow does not
        // scroll.
        if (!e->repeat) events.Push(Event::Kind::KeyDown, Vec2{0}, *key);
    } else {
        events.Push(Event::Kind::KeyUp, Vec2{0}, *key);
    }
    return EM_TRUE;  // Space and the arrows would scroll the page
}

int BrowserEvents::OnResize(int, const EmscriptenUiEvent*, void* self) {
    // Only a flag: several resizes between two frames cost one FitToPage in Poll.
    static_cast<BrowserEvents*>(self)->resized = true;
    return EM_FALSE;
}

int BrowserEvents::OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* self) {
    static_cast<BrowserEvents*>(self)->resized = true;
    return EM_FALSE;
}

int BrowserEvents::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    // Key releases go elsewhere once focus is gone, so held input would otherwise stick.
    static_cast<BrowserEvents*>(self)->LetGo();
    return EM_FALSE;
}

int BrowserEvents::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& events = *static_cast<BrowserEvents*>(self);
    if (!e->hidden) return EM_FALSE;
    events.LetGo();
    // Called here rather than from Poll, because browsers pause animation frames for a hidden
    // page.
    if (events.onHidden) events.onHidden();
    return EM_FALSE;
}

int BrowserEvents::OnControllerConnected(int, const EmscriptenGamepadEvent*, void* self) {
    static_cast<BrowserEvents*>(self)->controllerConnected = true;
    return EM_FALSE;
}

void BrowserEvents::PollControllers() {
    // Nothing is sampled until a controller has first connected. The sample must be taken before
    // the status calls, which read from it.
    if (!controllerConnected || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    float stick = 0;
    bool button = false;
    for (int i = 0, n = emscripten_get_num_gamepads(); i < n; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
        // Only the standard layout says which axis is the left stick and which button the bottom one.
        if (std::strcmp(pad.mapping, "standard") != 0) continue;
        // The stick pushed furthest wins: -0.8 on one pad and 0.3 on another give -0.8. With no
        // usable pad the value stays 0, which centres the stick after a disconnect.
        if (pad.numAxes > 0 && std::fabs(pad.axis[0]) > std::fabs(stick))
            stick = static_cast<float>(pad.axis[0]);
        if (pad.numButtons > 0 && pad.digitalButton[0]) button = true;
    }
    virtualPointer.SetStick(stick);
    // A tap needs the button to go from up to down, so holding it over many frames taps once.
    if (button && !controllerButtonHeld) virtualPointer.Tap();
    controllerButtonHeld = button;
}

void BrowserEvents::Poll(Scene& scene) {
    // Done before the display size is read below, so the scene sees the new size in this same
    // frame.
    if (resized) {
        canvas.FitToPage();
        resized = false;
    }
    Input& input = scene.input;
    for (const Event& e : queue) {
        switch (e.kind) {
            case Event::Kind::Press:
                virtualPointer.Yield(input);
                input.PressPointer(e.at);
                break;
            case Event::Kind::Move: input.MovePointer(e.at); break;
            case Event::Kind::Release: input.ReleasePointer(); break;
            case Event::Kind::KeyDown: input.PressKey(e.key); break;
            case Event::Kind::KeyUp: input.ReleaseKey(e.key); break;
            case Event::Kind::LetGo:
                input.ReleasePointer();
                for (std::size_t k = 0; k < input.keyHeld.size(); ++k) input.ReleaseKey(static_cast<Key>(k));
                break;
        }
    }
    queue.clear();
    const glm::ivec2 size = canvas.drawableSize();
    scene.display.width = size.x;
    scene.display.height = size.y;
    scene.display.pixelDensity = canvas.pixelDensity();
    PollControllers();
    // The last frame's length stands in for this one's, which is not known yet.
    const float seconds = std::min(scene.time.unscaledDeltaTime, scene.time.maximumDeltaTime);
    virtualPointer.Update(input, scene.display, seconds, mouseDown || primaryTouch.has_value());
}

}  // namespace engine
