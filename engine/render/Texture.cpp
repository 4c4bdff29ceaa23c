/*
 * Keeps a pixel buffer in step with its size, format and released flag, and signals changes
 * through the version counter. Writers and setting changes call Touch, which moves the version;
 * dropping the CPU copy does not. The id stays with one object for life, so copies and assignments
 * take the image and settings but never the id.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Texture::Texture(int width, int height, Color fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    Fill(fill);
}

Texture::Texture(int width, int height, Format format) : format_(format) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * bytesPerPixel());
}

// A copy is a new texture with its own GL object: it must never share the original's id.
Texture::Texture(const Texture& other)
    : width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      format_(other.format_),
      released_(other.released_),
      filter_(other.filter_),
      wrap_(other.wrap_) {}

// This object's id and uploaded flag stay as they are; the version bump makes its existing GL
// texture take the new content.
Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    format_ = other.format_;
    released_ = other.released_;
    filter_ = other.filter_;
    wrap_ = other.wrap_;
    Touch();
    return *this;
}

Texture::~Texture() {
    if (uploaded_) GpuReleaseQueue::Push(id_);
}

Color Texture::GetPixel(int x, int y) const {
    // The released test is needed besides the bounds, because a released texture keeps its size
    // while its buffer is empty.
    if (released_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * bytesPerPixel()];
    if (format_ == Format::Red8) return {p[0] / 255.0f, 0, 0, 1};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (released_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * bytesPerPixel()];
    p[0] = ToByte(c.r);
    Touch();
    if (format_ == Format::Red8) return;
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> bytes) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_ = std::move(bytes);
    // Forces the buffer to match the size: short input is padded with zeros, long input cut, so
    // in-range pixel access stays inside it.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * bytesPerPixel());
    released_ = false;
    Touch();
}

void Texture::Fill(Color c) {
    const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    const auto step = static_cast<std::size_t>(bytesPerPixel());
    // Copies one byte per pixel for Red8, so only red is used, and four for RGBA8.
    for (std::size_t i = 0; i < pixels_.size(); i += step) std::copy(px, px + step, pixels_.begin() + i);
    Touch();
}

std::vector<std::uint8_t>& Texture::EditPixels() {
    if (released_) {
        pixels_.assign(static_cast<std::size_t>(width_) * height_ * bytesPerPixel(), 0);
        released_ = false;
    }
    // The version moves before the caller writes, so call this again for each batch of edits
    // instead of keeping the reference.
    Touch();
    return pixels_;
}

void Texture::ReleasePixels() {
    // Swapped with an empty one: `= {}` would clear the image and keep its memory.
    decltype(pixels_)().swap(pixels_);
    released_ = true;
}

void Texture::SetFilter(Filter f) {
    filter_ = f;
    Touch();
}

void Texture::SetWrap(Wrap w) {
    wrap_ = w;
    Touch();
}

}  // namespace engine
