// The input state of one frame, filled by the platform (window or headless) before the frame
// runs. Positions are in window pixels with the origin at the top-left corner, y down.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class Key : std::uint8_t {
    Escape = 0, Space, R, Enter, Left, Right, Up, Down, A, D, Count
};

struct PointerState {
    bool held = false;      // a finger or the primary button is down
    bool pressed = false;   // it went down in this frame
    bool released = false;  // it went up in this frame
    Vec2 position{0};
};

struct Input {
    PointerState pointer;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyHeld{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyPressed{};
    bool quitRequested = false;

    bool KeyDown(Key k) const { return keyPressed[static_cast<std::size_t>(k)]; }
    bool KeyHeld(Key k) const { return keyHeld[static_cast<std::size_t>(k)]; }

    // Clears the "this frame" edges; called by the platform before it polls a new frame.
    void BeginFrame() {
        pointer.pressed = pointer.released = false;
        keyPressed.fill(false);
    }
    // Platform helpers, also used by tests and bots to drive the game like a player.
    void PressPointer(Vec2 at) {
        pointer.position = at;
        if (!pointer.held) pointer.pressed = true;
        pointer.held = true;
    }
    void MovePointer(Vec2 to) { pointer.position = to; }
    void ReleasePointer() {
        if (pointer.held) pointer.released = true;
        pointer.held = false;
    }
    void PressKey(Key k) {
        if (!keyHeld[static_cast<std::size_t>(k)]) keyPressed[static_cast<std::size_t>(k)] = true;
        keyHeld[static_cast<std::size_t>(k)] = true;
    }
    void ReleaseKey(Key k) { keyHeld[static_cast<std::size_t>(k)] = false; }
};

// What the game may ask of the screen and the frame pacing; the platform reads and fills it.
struct Display {
    int width = 540;   // pixels
    int height = 960;  // pixels
    float pixelDensity = 1;  // pixels per logical point
    int targetFrameRate = 60;  // <= 0: as fast as possible
    int vSyncCount = 0;
    // Asked by the game: keep the screen from dimming or locking (while a level is played).
    bool keepAwake = false;
};

}  // namespace engine
