/*
 * Stores a material's colours, floats and textures in three small lists searched by name. Getters
 * report a property that was never set as absent or give its default, while setters overwrite the
 * existing entry or append one, so a name occurs at most once per list. Texture, offset and scale
 * share one entry, which the first of their setters creates.
 */
#include "engine/render/Material.h"

namespace engine {
namespace {

template <class List>
auto* FindByName(List& list, std::string_view name) {
    for (auto& p : list)
        if (p.name == name) return &p;
    // Both returns must deduce the same pointer type, const for a const list. The front() call
    // sits inside decltype and is not run, so an empty list is fine.
    return static_cast<decltype(&list.front())>(nullptr);
}

}  // namespace

std::shared_ptr<Material> Material::Create(Color baseColor, Shading shading, Blend blend) {
    auto m = std::make_shared<Material>(shading, blend);
    m->SetBaseColor(baseColor);
    return m;
}

std::optional<Color> Material::FindColor(std::string_view property) const {
    if (const ColorProperty* p = FindByName(colors, property)) return p->value;
    return std::nullopt;
}

void Material::SetColor(std::string_view property, Color value) {
    if (ColorProperty* p = FindByName(colors, property))
        p->value = value;
    else
        colors.push_back({std::string(property), value});
}

std::optional<float> Material::FindFloat(std::string_view property) const {
    if (const FloatProperty* p = FindByName(floats, property)) return p->value;
    return std::nullopt;
}

void Material::SetFloat(std::string_view property, float value) {
    if (FloatProperty* p = FindByName(floats, property))
        p->value = value;
    else
        floats.push_back({std::string(property), value});
}

const Material::TextureProperty* Material::FindTextureProperty(std::string_view property) const {
    return FindByName(textures, property);
}

// A fresh entry has offset 0 and scale 1 from its member defaults. The reference holds only until
// another texture property is added.
Material::TextureProperty& Material::TextureSlot(std::string_view property) {
    if (TextureProperty* p = FindByName(textures, property)) return *p;
    textures.push_back({std::string(property), nullptr});
    return textures.back();
}

// True for an entry without an image too, as after SetTextureOffset alone; test GetTexture for
// null to learn whether there is one.
bool Material::HasTexture(std::string_view property) const { return FindTextureProperty(property) != nullptr; }

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const TextureProperty* p = FindTextureProperty(property);
    return p ? p->texture : nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    TextureSlot(property).texture = std::move(texture);
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    const TextureProperty* p = FindTextureProperty(property);
    return p ? p->offset : Vec2(0);
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) { TextureSlot(property).offset = offset; }

// The default of 1 leaves the mesh's uvs as they are, where 0 would collapse them to one point.
Vec2 Material::GetTextureScale(std::string_view property) const {
    const TextureProperty* p = FindTextureProperty(property);
    return p ? p->scale : Vec2(1);
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) { TextureSlot(property).scale = scale; }

}  // namespace engine
