// The browser's frame loop. A page may not block, so instead of a loop that sleeps, each
// animation frame the browser calls Tick (emscripten_set_main_loop), which runs one frame in
// this order: queued page events into scene.input, the scene's frame for the real time that
// passed (fixed steps, FrameUpdate, routines, delayed calls and tweens), the 3D scene and the
// UI drawn into the canvas (the browser presents it when the tick returns), then the storage
// check that writes a new save back to IndexedDB, and the screen wake lock the game asks for
// (Display::keepAwake).
//
// Frames wait until the saved progress has been read from the browser, so the game's first
// frame (which loads it) sees it. Animation frames come at the display's rate; on a screen
// faster than scene.display.targetFrameRate, ticks that come too early are skipped.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/web/WebWakeLock.h"

namespace engine {

class BrowserEvents;
class BrowserStorage;
class Renderer;
class Scene;

class WebMainLoop {
public:
    // `savedFile`: the file whose changes are written back (the preferences file).
    WebMainLoop(Scene& scene, Renderer& renderer, BrowserEvents& events, BrowserStorage& storage,
                std::string savedFile);

    // Hands the loop to the browser and returns at once; the loop and everything it names must
    // live as long as the page does.
    void Start();

    // Called after each frame that was drawn, e.g. by a test hook.
    std::function<void()> afterFrame;

private:
    static void TickThunk(void* self);
    void Tick();

    Scene& scene;
    Renderer& renderer;
    BrowserEvents& events;
    BrowserStorage& storage;
    std::string savedFile;
    WebWakeLock wakeLock;
    bool storageWatched = false;
    double lastFrameSeconds = -1;  // of the browser's clock; < 0 before the first frame
};

}  // namespace engine
