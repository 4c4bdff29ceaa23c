/*
 * Creates an offscreen framebuffer with its colour texture and depth buffer, and copies pixels
 * back to the CPU. ReadPixels binds its own framebuffer and leaves the work to ReadBound, which
 * turns a top-left region into GL's bottom-left one and flips the rows. Creating a target leaves
 * framebuffer 0 bound and reading leaves 0 bound for reading, so callers must bind again whatever
 * they were using.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Gl.h"

namespace engine {

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->width_ = width;
    t->height_ = height;
    glGenTextures(1, &t->color);
    glBindTexture(GL_TEXTURE_2D, t->color);
    // The null pointer reserves storage without filling it; the contents are undefined until
    // something clears or draws.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, and with none here the texture would count as
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &t->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Leaving here destroys t, whose destructor deletes the three GL objects made above.
    if (!complete) return nullptr;
    return t;
}

RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &color);
}

Texture RenderTarget::ReadPixels(const Rect& region) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    Texture t = ReadBound(region, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return t;
}

// GL counts rows from the bottom; textures and PNG files from the top.
Texture RenderTarget::ReadBound(const Rect& region, int framebufferHeight) {
    // Fractions are cut off and negative sizes become 0, which skips the GL read and gives an
    // empty texture.
    const int w = std::max(static_cast<int>(region.width), 0), h = std::max(static_cast<int>(region.height), 0);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
    if (w > 0 && h > 0) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The lower edge of the region, counted from the bottom: in a framebuffer 100 high, a
        // region at y 10 with height 20 starts at 100 - 10 - 20 = 70.
        const int glY = framebufferHeight - static_cast<int>(region.y) - h;
        glReadPixels(static_cast<int>(region.x), glY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    }
    std::vector<std::uint8_t> rows(raw.size());
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    // Row 0 of the result is the last row GL delivered; with h = 3 the source rows are 2, 1, 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&rows[static_cast<std::size_t>(y) * stride], &raw[static_cast<std::size_t>(h - 1 - y) * stride], stride);
    Texture t;
    t.SetPixels(w, h, std::move(rows));
    return t;
}

}  // namespace engine
