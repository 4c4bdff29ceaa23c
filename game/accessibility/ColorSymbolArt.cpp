/*
 * Draws the six symbols by calculation: each pixel takes its signed distance to the shape's edge,
 * and that distance gives both the white fill and the dark rim. The first request for the atlas
 * fills one texture with a row of cells, and later requests share it. A symbol's number is the
 * index of its name, its cell and its texture offset, so kNames must keep the order of
 * GameColor::Symbol.
 */
#include "game/accessibility/ColorSymbolArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace game {
namespace {

using engine::Vec2;
using Symbol = GameColor::Symbol;

constexpr std::array<std::string_view, 6> kNames{"Circle", "Triangle", "Square", "Star", "Diamond", "Cross"};

// Shapes are measured in a square of side 2 centred on the texture (y up), so a shape of
// "radius" about 0.7 leaves room for the rim and the anti-aliasing.
constexpr float kRimWidth = 0.12f;
constexpr engine::Color kRim{0.08f, 0.08f, 0.1f, 1};

// Signed distance to a closed polygon: negative inside.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        // The clamp keeps the nearest point between the edge's two corners. Neighbouring corners
        // must differ, or this divides by zero.
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Flips once for each edge that crosses the height of p to its right, so an odd count
        // means inside. Pairing >= with < counts a corner shared by two edges once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float BoxDistance(Vec2 p, Vec2 halfSize) {
    const Vec2 q = glm::abs(p) - halfSize;
    // With a half size of 0.58, the point (0.8, 0) gives q = (0.22, -0.58) and a distance of 0.22.
    // Inside the box the first term is 0 and the second gives the depth, -0.58 at the centre.
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f);
}

// Points around the centre, the first straight up; radii alternate when two are given.
std::vector<Vec2> Ring(int points, float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < points; ++i) {
        const float angle = 3.14159265f * (0.5f + 2.0f * static_cast<float>(i) / static_cast<float>(points));
        const float r = (i % 2 == 0) ? outer : inner;
        v.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return v;
}

float ShapeDistance(Symbol symbol, Vec2 p) {
    switch (symbol) {
        case Symbol::Circle: return glm::length(p) - 0.68f;
        // Lowered by 0.12, the triangle spans y from -0.53 to 0.70, nearer the middle of the cell
        // than the ring's own -0.41 to 0.82.
        case Symbol::Triangle: return PolygonDistance(p - Vec2(0, -0.12f), Ring(3, 0.82f, 0.82f));
        case Symbol::Square: return BoxDistance(p, Vec2(0.58f));
        case Symbol::Star: return PolygonDistance(p - Vec2(0, -0.04f), Ring(10, 0.8f, 0.36f));
        // The factor, 1/sqrt(2), turns the excess of the sum into a distance measured square to
        // the slanted side.
        case Symbol::Diamond: return (std::fabs(p.x) + std::fabs(p.y) - 0.78f) * 0.7071f;
        case Symbol::Cross: return std::min(BoxDistance(p, {0.74f, 0.2f}), BoxDistance(p, {0.2f, 0.74f}));
    }
    // Lies well beyond the rim, so a value without a case draws nothing.
    return 1;
}

}  // namespace

std::string_view ColorSymbolArt::Name(Symbol symbol) { return kNames[static_cast<std::size_t>(symbol)]; }

std::optional<Symbol> ColorSymbolArt::Parse(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Symbol>(i);
    return std::nullopt;
}

// Written out by hand, so it must change together with kNames.
std::string_view ColorSymbolArt::AllNames() { return "Circle, Triangle, Square, Star, Diamond or Cross"; }

std::shared_ptr<engine::Texture> ColorSymbolArt::Atlas() {
    static const std::shared_ptr<engine::Texture> atlas = [] {
        auto texture = std::make_shared<engine::Texture>(kTextureSize * static_cast<int>(kNames.size()), kTextureSize);
        for (std::size_t i = 0; i < kNames.size(); ++i) DrawInto(*texture, static_cast<Symbol>(i));
        texture->SetFilter(engine::Texture::Filter::Trilinear);
        return texture;
    }();
    return atlas;
}

engine::Rect ColorSymbolArt::Cell(Symbol symbol) {
    return {static_cast<float>(static_cast<int>(symbol) * kTextureSize), 0, kTextureSize, kTextureSize};
}

void ColorSymbolArt::DrawInto(engine::Texture& texture, Symbol symbol) {
    const int left = static_cast<int>(Cell(symbol).x);
    const float pixel = 2.0f / kTextureSize;  // one pixel in shape units: the anti-aliasing width
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Row 0 is the top of the image, so shape y grows as the row number falls.
            const Vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1, 1 - (static_cast<float>(y) + 0.5f) * pixel};
            const float d = ShapeDistance(symbol, p);
            // A pixel is 2/64 = 0.03125 units: fill is 0.5 on the edge, 1 from half a pixel inside
            // and 0 from half a pixel outside.
            const float fill = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            // The same ramp moved out by the rim width; between the two edges fill is 0 and
            // coverage 1, which gives the solid dark rim.
            const float coverage = std::clamp(0.5f - (d - kRimWidth) / pixel, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            const engine::Color c{kRim.r + (1 - kRim.r) * fill, kRim.g + (1 - kRim.g) * fill,
                                  kRim.b + (1 - kRim.b) * fill, coverage};
            texture.SetPixel(left + x, y, c);
        }
}

std::shared_ptr<engine::Material> ColorSymbolArt::DecalMaterial(Symbol symbol) {
    auto material = engine::Material::Create(engine::Color::White(), engine::Material::Shading::Unlit,
                                             engine::Material::Blend::Decal);
    // The symbol's cell of the shared atlas: all decals of one mesh are one draw.
    const float cells = static_cast<float>(kNames.size());
    material->SetTexture(engine::Material::kBaseMap, Atlas());
    material->SetTextureScale(engine::Material::kBaseMap, {1 / cells, 1});
    // Square, number 2, starts at 2/6 of the atlas width.
    material->SetTextureOffset(engine::Material::kBaseMap, {static_cast<float>(static_cast<int>(symbol)) / cells, 0});
    material->name = std::string(Name(symbol));
    return material;
}

}  // namespace game
