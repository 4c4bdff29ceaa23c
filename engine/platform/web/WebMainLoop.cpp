#include "engine/platform/web/WebMainLoop.h"

#include <emscripten/emscripten.h>

#include "engine/core/Scene.h"
#include "engine/platform/web/BrowserEvents.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/render/Renderer.h"

namespace engine {

WebMainLoop::WebMainLoop(Scene& scene, Renderer& renderer, BrowserEvents& events, BrowserStorage& storage,
                         std::string savedFile)
    : scene(scene), renderer(renderer), events(events), storage(storage), savedFile(std::move(savedFile)) {}

void WebMainLoop::Start() {
    // 0 frames per second: the browser's animation frames; false: return to the caller now.
    emscripten_set_main_loop_arg(&WebMainLoop::TickThunk, this, 0, false);
}

void WebMainLoop::TickThunk(void* self) { static_cast<WebMainLoop*>(self)->Tick(); }

void WebMainLoop::Tick() {
    if (!storageWatched) {
        if (!storage.ready()) return;
        storage.Watch(savedFile);
        storageWatched = true;
    }
    const double now = emscripten_get_now() / 1000.0;
    float frameTime = 1.0f / 60.0f;  // the first frame pretends to follow a normal one
    if (lastFrameSeconds >= 0) {
        const double elapsed = now - lastFrameSeconds;
        const int rate = scene.display.targetFrameRate;
        // A little early still counts: animation frames jitter around the display's period.
        if (rate > 0 && elapsed < 0.9 / rate) return;
        frameTime = static_cast<float>(elapsed);
    }
    lastFrameSeconds = now;

    scene.input.BeginFrame();
    events.Poll(scene);
    scene.Frame(frameTime);
    renderer.Render(scene);
    storage.Update();
    wakeLock.Keep(scene.display.keepAwake);
    if (afterFrame) afterFrame();
}

}  // namespace engine
