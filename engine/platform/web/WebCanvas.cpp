/*
 * Creates the WebGL context for the canvas the selector names, makes it current and then keeps the
 * drawing buffer in step with the page's layout. Open does the first fit itself, so a canvas it
 * returns already has its real sizes.
 */
#include "engine/platform/web/WebCanvas.h"

#include <algorithm>
#include <cmath>

#include <emscripten/html5.h>
#include <fmt/format.h>

namespace engine {

std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string* error) {
    std::unique_ptr<WebCanvas> canvas(new WebCanvas(selector));
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // an opaque canvas composites faster and never shows the page through
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    // Handles are positive, so zero or less is a failure. The member `context` is still 0 then,
    // and the destructor has nothing to destroy.
    if (context <= 0) {
        if (error) *error = fmt::format("this browser offers no WebGL 2 on '{}' (code {})", selector, context);
        return nullptr;
    }
    canvas->context = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    canvas->FitToPage();
    return canvas;
}

WebCanvas::~WebCanvas() {
    if (context > 0) emscripten_webgl_destroy_context(context);
}

bool WebCanvas::FitToPage() {
    double width = 0, height = 0;
    emscripten_get_element_css_size(selector_.c_str(), &width, &height);
    // A canvas not laid out yet (display: none, zero size) keeps a 1x1 buffer rather than none.
    css = {static_cast<float>(std::max(width, 1.0)), static_cast<float>(std::max(height, 1.0))};
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    // A canvas of 400 by 300 CSS pixels at a ratio of 2.5 gets a buffer of 1000 by 750.
    const glm::ivec2 wanted{std::max(1, static_cast<int>(std::lround(css.x * ratio))),
                            std::max(1, static_cast<int>(std::lround(css.y * ratio)))};
    // Setting a canvas's size clears it even when the size is the same, so an unchanged one is
    // left alone. `css` has been refreshed by now either way.
    if (wanted == drawable) return false;
    drawable = wanted;
    emscripten_set_canvas_element_size(selector_.c_str(), drawable.x, drawable.y);
    return true;
}

}  // namespace engine
