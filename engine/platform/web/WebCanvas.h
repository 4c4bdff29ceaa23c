// The page's canvas with its WebGL 2 context (OpenGL ES 3.0 to the engine). The drawing buffer
// is kept at the canvas's CSS size times the device pixel ratio, so a phone's dense screen gets
// one drawn pixel per physical pixel; the page lays the canvas out, this class only follows it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class WebCanvas {
public:
    // `selector`: a CSS selector of the page's canvas ("#canvas"). Nothing, and `error` in one
    // line, when the page has no such canvas or the browser offers no WebGL 2.
    static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string* error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Re-reads the CSS size and the device pixel ratio (both change on resize, rotation and
    // zoom) and resizes the drawing buffer to match. Returns true when the buffer changed.
    bool FitToPage();

    // Drawing buffer size, device pixels (>= 1 each way).
    glm::ivec2 drawableSize() const { return drawable; }
    // Layout size of the canvas, CSS pixels (> 0 each way).
    Vec2 cssSize() const { return css; }
    // Device pixels per CSS pixel along x, as the buffer was last fitted (> 0).
    float pixelDensity() const { return static_cast<float>(drawable.x) / css.x; }
    const std::string& selector() const { return selector_; }

private:
    explicit WebCanvas(std::string selector) : selector_(std::move(selector)) {}

    std::string selector_;
    int context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE; 0 when none
    glm::ivec2 drawable{1, 1};
    Vec2 css{1, 1};
};

}  // namespace engine
