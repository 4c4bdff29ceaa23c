// The symbols that tell the game colours apart without their hue: a name for each (as authored
// in [[colors]]) and the decal drawn for it, a white shape with a dark rim on a clear ground,
// readable on every colour and in every light.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "game/level/GameColor.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace game {

class ColorSymbolArt {
public:
    // Side of a symbol texture, pixels.
    static constexpr int kTextureSize = 64;

    // The authored name of each symbol: "Circle", "Triangle", "Square", "Star", "Diamond", "Cross".
    static std::string_view Name(GameColor::Symbol symbol);
    static std::optional<GameColor::Symbol> Parse(std::string_view name);
    // Every symbol's name, comma-separated, for error messages.
    static std::string_view AllNames();

    // kTextureSize square, anti-aliased, alpha 0 outside the shape and its rim.
    static std::shared_ptr<engine::Texture> Draw(GameColor::Symbol symbol);
    // An unlit see-through material showing the symbol's texture.
    static std::shared_ptr<engine::Material> DecalMaterial(GameColor::Symbol symbol);
};

}  // namespace game
