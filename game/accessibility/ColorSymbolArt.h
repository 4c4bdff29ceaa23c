// The symbols that tell the game colours apart without their hue: a name for each (as authored
// in [[colors]]) and the decal drawn for it, a white shape with a dark rim on a clear ground,
// readable on every colour and in every light. All six share one texture, a row of cells, so
// the decals of one mesh are one draw whatever their symbols.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/Painter2D.h"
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

    // Every symbol in its cell, left to right in symbol order: each cell kTextureSize square,
    // anti-aliased, alpha 0 outside the shape and its rim. Made once.
    static std::shared_ptr<engine::Texture> Atlas();
    // A symbol's cell in the atlas, pixels (y down).
    static engine::Rect Cell(GameColor::Symbol symbol);
    // An unlit decal material showing the symbol's cell of the atlas.
    static std::shared_ptr<engine::Material> DecalMaterial(GameColor::Symbol symbol);

private:
    static void DrawInto(engine::Texture& texture, GameColor::Symbol symbol);
};

}  // namespace game
