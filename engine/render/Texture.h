// An RGBA8 image kept on the CPU, with the sampling settings the renderer applies when it
// uploads it. Rows run top to bottom (row 0 is the top of the image, as in PNG files); mesh and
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

    Texture() = default;
    // width, height >= 0 pixels, every pixel `fill`.
    Texture(int width, int height, Color fill = Color::Clear());
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }

    // Out-of-range coordinates read as clear and are ignored on write.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Replaces the whole image; `rgba` holds width * height * 4 bytes, rows top first.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    void Fill(Color color);
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // For bulk writes in place (same size): counts as a change.
    std::vector<std::uint8_t>& EditPixels() {
        Touch();
        return pixels_;
    }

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
    Filter filter_ = Filter::Bilinear;
    Wrap wrap_ = Wrap::Clamp;
    std::uint64_t id_ = GpuReleaseQueue::NextId();
    std::uint32_t version_ = 1;
    mutable bool uploaded_ = false;
};

}  // namespace engine
