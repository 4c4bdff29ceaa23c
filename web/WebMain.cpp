// huehauler in a browser: the same game scene as the desktop program, on the web platform.
// The page (index.html) holds the canvas; emscripten has already unpacked the authored files
// and the fonts into /assets (huehauler.data) when main runs. main builds everything, hands the
// frame loop to the browser and returns; the game then lives as long as the page.
//
// The saved progress lives in /data, which the browser keeps in IndexedDB across visits. A page
// never quits the way the desktop program does, so where the desktop game saves on quitting,
// the page saves whenever it is hidden (tab switched, app left, page closed) and writes the
// save back to IndexedDB at once.
#include <cstdint>
#include <memory>
#include <string>

#include <emscripten/emscripten.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/web/BrowserConsoleLog.h"
#include "engine/platform/web/BrowserEvents.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebHaptics.h"
#include "engine/platform/web/WebMainLoop.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveLoadManager.h"
#include "game/scene/GameAssets.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/ui/ShownCharacters.h"
#include "web/TestHookJson.h"

// Hooks of the page (index.html) and its test, each optional.
EM_JS(void, huehauler_page_show_failure, (const char* message), {
    if (Module['showFailure']) Module['showFailure'](UTF8ToString(message));
});
EM_JS(void, huehauler_page_first_frame, (), {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
});
EM_JS(void, huehauler_page_menu_shown, (), { Module['firstMenuFrameMs'] = performance.now(); });

namespace {

constexpr const char* kAssetFolder = HUEHAULER_WEB_ASSETS;
constexpr const char* kDataFolder = "/data";
constexpr const char* kCanvas = "#canvas";

// Declared in the order things must come up; members are destroyed in reverse, never while the
// page lives.
struct WebGame {
    engine::BrowserConsoleLog console;
    engine::AudioDevice audio;  // before the scene: its sources play through the current device
    engine::WebHaptics haptics;
    std::unique_ptr<engine::WebCanvas> canvas;
    std::unique_ptr<engine::FontSet> fonts;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::BrowserStorage> storage;
    game::GameAssets assets;  // before the scene: it must outlive it
    engine::Scene scene;
    game::GameSceneBuild build;
    std::unique_ptr<engine::BrowserEvents> events;
    std::unique_ptr<engine::WebMainLoop> loop;
    bool menuShown = false;
};

WebGame* theGame = nullptr;

// The page shows the one message of a start that failed in place of the game.
void ShowFailure(const std::string& message) {
    engine::Log::Error(message);
    huehauler_page_show_failure(message.c_str());
}

std::unique_ptr<WebGame> Start(std::string* error) {
    auto web = std::make_unique<WebGame>();
    web->canvas = engine::WebCanvas::Open(kCanvas, error);
    if (!web->canvas) return nullptr;
    web->fonts = engine::FontSet::LoadDefault(kAssetFolder, error);
    if (!web->fonts) return nullptr;
    // WebGL 2 has no program binaries to keep between visits.
    web->renderer = engine::Renderer::Create(*web->fonts, game::ShownCharacters(), nullptr, error);
    if (!web->renderer) return nullptr;

    web->storage = std::make_unique<engine::BrowserStorage>(kDataFolder);
    web->scene.preferences.SetFolder(kDataFolder);
    web->build = game::BuildGameScene(web->scene, web->assets, game::SceneFiles::InFolder(kAssetFolder));
    if (!web->build) {
        *error = web->build.error;
        return nullptr;
    }
    web->scene.SetHaptics(&web->haptics);
    engine::Scene& scene = web->scene;
    web->renderer->AddOverlayPass([&scene](engine::Painter2D& painter) { engine::UiRenderer::Draw(scene, painter); });
    web->events = std::make_unique<engine::BrowserEvents>(*web->canvas);
    WebGame* self = web.get();
    web->events->onHidden = [self] {
        // No frame runs while hidden: the game must react (pause a level) right here.
        self->scene.GoToBackground();
        // Before the first frame the store is not read yet: a save would write defaults over it.
        if (self->scene.time.frameCount == 0 || !game::SaveLoadManager::instance) return;
        game::SaveLoadManager::instance->Save();
        self->storage->Flush();
    };
    web->loop = std::make_unique<engine::WebMainLoop>(scene, *web->renderer, *web->events, *web->storage,
                                                      scene.preferences.FilePath());
    web->loop->afterFrame = [self] {
        // Marks for the page and its test: the first drawn frame ends the loading screen, the
        // first one of the main menu is what start-up time is measured to.
        if (self->scene.time.frameCount == 1) huehauler_page_first_frame();
        const game::GameManager* manager = self->build.links.gameManager;
        if (!self->menuShown && manager && manager->state == game::GameManager::ApplicationState::Menu) {
            self->menuShown = true;
            huehauler_page_menu_shown();
        }
    };
    return web;
}

}  // namespace

// For the page's test hook: the game state as JSON, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* huehauler_state_json() {
    static std::string json;
    json = theGame ? web::GameStateJson(theGame->scene, theGame->build.links) : std::string("null");
    return json.c_str();
}

// For the page's test hook: where a UI element is (see web/TestHookJson.h), valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* huehauler_element_json(const char* path) {
    static std::string json;
    json = theGame && path ? web::ElementJson(theGame->scene, path, theGame->canvas->pixelDensity()) : std::string("null");
    return json.c_str();
}

// A page that sets `huehaulerSeed` (a whole number) before the game loads plays the levels of
// that seed, as `--seed` does on the desktop, so a test of the page can be repeated.
EM_JS(double, huehauler_page_seed, (), {
    const seed = globalThis.huehaulerSeed;
    return Number.isSafeInteger(seed) && seed >= 0 ? seed : -1;
});

int main() {
    // A new level each visit, as each launch of the desktop game, unless the page names a seed.
    const double pageSeed = huehauler_page_seed();
    engine::Random::Global().Seed(pageSeed >= 0 ? static_cast<std::uint64_t>(pageSeed) : engine::Random::ClockSeed());
    std::string error;
    std::unique_ptr<WebGame> web = Start(&error);
    if (!web) {
        ShowFailure(error);
        return 1;
    }
    theGame = web.release();  // lives as long as the page
    theGame->loop->Start();
    return 0;
}
