// An offscreen framebuffer: an RGBA8 colour texture with a 24-bit depth buffer, which the
// renderer can draw a camera into and read back. GL object: create and destroy it while the
// context is current.
#pragma once

#include <memory>

#include "engine/render/Painter2D.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTarget {
public:
    // Nothing when the driver refuses the framebuffer (for example a zero or huge size).
    static std::unique_ptr<RenderTarget> Create(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    unsigned framebuffer() const { return framebuffer_; }

    // The pixels of `region` (pixels, origin top-left) as a texture, rows top first.
    Texture ReadPixels(const Rect& region) const;
    // The same for whichever framebuffer is bound for reading (the window's when none is).
    static Texture ReadBound(const Rect& region, int framebufferHeight);

private:
    RenderTarget() = default;
    int width_ = 0, height_ = 0;
    unsigned framebuffer_ = 0, color = 0, depth = 0;
};

}  // namespace engine
