// An image kept on the CPU, with the sampling settings the renderer applies when it uploads it:
// RGBA8, or one byte a pixel (Red8, for a distance or coverage the shaders read from the red
// channel). Rows run top to bottom (row 0 is the top of the image, as in PNG files); mesh and
// sprite uv (0, 0) is the image's bottom-left corner, the 2D painter's uv (0, 0) its top-left.
// Every change bumps `version`, and the renderer re-uploads a texture whose version moved.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/GpuReleaseQueue.h"

namespace engine {

class Texture {
public:
    enum class Filter : std::uint8_t { Point = 0, Bilinear = 1, Trilinear = 2 };  // Trilinear: mipmaps
    enum class Wrap : std::uint8_t { Clamp = 0, Repeat = 1 };
    enum class Format : std::uint8_t { Rgba8 = 0, Red8 = 1 };

    Texture() = default;
    // width, height >= 0 pixels, every pixel `fill`.
    Texture(int width, int height, Color fill = Color::Clear());
    // An image of `format`, every byte 0.
    Texture(int width, int height, Format format);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::Red8 ? 1 : 4; }

    // Out-of-range coordinates read as clear and are ignored on write. A Red8 pixel reads as
    // (r, 0, 0, 1), as the GPU samples it, and takes the red of what is written.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Replaces the whole image; `bytes` holds width * height * bytesPerPixel(), rows top first.
    void SetPixels(int width, int height, std::vector<std::uint8_t> bytes);
    void Fill(Color color);
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // For bulk writes in place (same size): counts as a change. A released image comes back
    // cleared to write into.
    std::vector<std::uint8_t>& EditPixels();

    // Frees the CPU copy of an image that is uploaded and will not change, so only the GPU holds
    // it: the texture keeps its size and settings and its GL twin, reads as clear, and ignores
    // pixel writes until SetPixels or EditPixels gives it an image again.
    void ReleasePixels();
    bool pixelsReleased() const { return released_; }

    Filter filter() const { return filter_; }
    Wrap wrap() const { return wrap_; }
    void SetFilter(Filter f);
    void SetWrap(Wrap w);

    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }
    // Set by the renderer once a GL texture exists, so destruction queues its release.
    void MarkUploaded() const { uploaded_ = true; }

private:
    void Touch() { ++version_; }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    Format format_ = Format::Rgba8;
    bool released_ = false;
    Filter filter_ = Filter::Bilinear;
    Wrap wrap_ = Wrap::Clamp;
    std::uint64_t id_ = GpuReleaseQueue::NextId();
    std::uint32_t version_ = 1;
    mutable bool uploaded_ = false;
};

}  // namespace engine
