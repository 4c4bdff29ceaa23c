// A shared surface description: a shading kind, a blend mode and named properties that game
// code reads and writes by name. Renderers hold a Material through a shared pointer, so changing
// a property recolours every renderer that shares it. The renderer reads:
//   "_BaseColor"  colour multiplied into the surface (alpha used by blended kinds), default white
//   "_BaseMap"    texture (none: plain colour) with a uv offset and scale, default (0,0) / (1,1)
//   "_Smoothness" 0 (matte) .. 1 (glossy highlight), default 0.3
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;

class Material {
public:
    enum class Shading : std::uint8_t { Lit = 0, Unlit = 1 };
    // Opaque writes depth and is drawn first; Transparent and Additive are blended, sorted far
    // to near, after every opaque object. Decal is blended like Transparent but drawn unsorted,
    // straight after the opaque objects, in batches by mesh and texture: for flat marks that lie
    // on opaque surfaces and never overlap one another, so any order looks the same.
    enum class Blend : std::uint8_t { Opaque = 0, Transparent = 1, Additive = 2, Decal = 3 };

    static constexpr std::string_view kBaseColor = "_BaseColor";
    static constexpr std::string_view kBaseMap = "_BaseMap";
    static constexpr std::string_view kSmoothness = "_Smoothness";

    explicit Material(Shading shading = Shading::Lit, Blend blend = Blend::Opaque) : shading(shading), blend(blend) {}
    static std::shared_ptr<Material> Create(Color baseColor, Shading shading = Shading::Lit,
                                            Blend blend = Blend::Opaque);

    Shading shading;
    Blend blend;
    std::string name;

    bool HasColor(std::string_view property) const { return FindColor(property).has_value(); }
    std::optional<Color> FindColor(std::string_view property) const;
    // A property never set reads as white.
    Color GetColor(std::string_view property) const { return FindColor(property).value_or(Color::White()); }
    void SetColor(std::string_view property, Color value);

    std::optional<float> FindFloat(std::string_view property) const;
    float GetFloat(std::string_view property, float defaultValue = 0) const {
        return FindFloat(property).value_or(defaultValue);
    }
    void SetFloat(std::string_view property, float value);

    bool HasTexture(std::string_view property) const;
    // nullptr when unset or set to none.
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    // uv = mesh uv * scale + offset, in texture repeats.
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);

    // Shorthands for "_BaseColor".
    Color baseColor() const { return GetColor(kBaseColor); }
    void SetBaseColor(Color value) { SetColor(kBaseColor, value); }

private:
    struct ColorProperty {
        std::string name;
        Color value;
    };
    struct FloatProperty {
        std::string name;
        float value;
    };
    struct TextureProperty {
        std::string name;
        std::shared_ptr<Texture> texture;
        Vec2 offset{0};
        Vec2 scale{1};
    };
    const TextureProperty* FindTextureProperty(std::string_view property) const;
    TextureProperty& TextureSlot(std::string_view property);

    // A handful of properties per material: linear search beats any map here.
    std::vector<ColorProperty> colors;
    std::vector<FloatProperty> floats;
    std::vector<TextureProperty> textures;
};

}  // namespace engine
