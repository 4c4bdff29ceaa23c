// PNG encoding and decoding of textures (RGBA, rows top first). Failures are values: a broken
// or missing file gives nothing and one message, never an exception.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class Png {
public:
    // The PNG file bytes of `texture`; empty when the texture is empty.
    static std::vector<std::uint8_t> Encode(const Texture& texture);
    // Writes the PNG to `path`, replacing a file of that name. An error message, or nothing.
    static std::optional<std::string> Write(const Texture& texture, const std::string& path);

    // Any image stb can read becomes RGBA8. On failure `error` (if given) says why.
    static std::optional<Texture> Decode(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
    static std::optional<Texture> Read(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
