/*
 * Converts textures to PNG bytes and back, with the file functions built on the in-memory ones:
 * Write saves what Encode returns, and Read passes a file's bytes to Decode and puts the path in
 * front of its message. Nothing is kept between calls. An empty byte vector means there is nothing
 * to save, so Write tests for it before opening the target, which would already cut an existing
 * file to zero length.
 */
#include "engine/render/Png.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

std::vector<std::uint8_t> Png::Encode(const Texture& texture) {
    std::vector<std::uint8_t> out;
    if (texture.width() == 0 || texture.height() == 0) return out;
    // stb takes a plain C callback, so the lambda captures nothing and receives the vector through
    // the context pointer. It appends, because the file may arrive in several pieces.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (texture.pixelsReleased()) return out;
    const int channels = texture.bytesPerPixel();
    stbi_write_png_to_func(append, &out, texture.width(), texture.height(), channels, texture.pixels().data(),
                           texture.width() * channels);
    return out;
}

std::optional<std::string> Png::Write(const Texture& texture, const std::string& path) {
    const std::vector<std::uint8_t> bytes = Encode(texture);
    if (bytes.empty()) return fmt::format("cannot write '{}': the image is empty", path);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fmt::format("cannot write '{}': {}", path, std::strerror(errno));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what the stream still buffers, so a full disk may show only now; that is why
    // the stream is tested after this and not right after write.
    file.close();
    if (!file) return fmt::format("cannot write '{}': {}", path, std::strerror(errno));
    return std::nullopt;
}

std::optional<Texture> Png::Decode(const std::vector<std::uint8_t>& bytes, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever the file holds, while `channels` reports the file's
    // own count. A grey 10x10 image sets channels to 1 but still yields 400 bytes, so the copy
    // below multiplies by 4.
    stbi_uc* data = bytes.empty() ? nullptr
                                  : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h,
                                                          &channels, 4);
    if (!data) {
        if (error) *error = bytes.empty() ? "no image data" : fmt::format("not an image ({})", stbi_failure_reason());
        return std::nullopt;
    }
    Texture texture;
    // Widening w first keeps the product out of int arithmetic. The vector is a copy, so stb's
    // buffer can be freed right after.
    texture.SetPixels(w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4));
    stbi_image_free(data);
    return texture;
}

std::optional<Texture> Png::Read(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = fmt::format("cannot read '{}': {}", path, std::strerror(errno));
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string why;
    std::optional<Texture> texture = Decode(bytes, &why);
    if (!texture && error) *error = fmt::format("cannot read '{}': {}", path, why);
    return texture;
}

}  // namespace engine
