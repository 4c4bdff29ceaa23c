/*
 * Checks what a material answers for property names that were set and names that were not, and
 * what it means for renderers to share one. Colours, textures, offsets and scales are stored under
 * string names, and reading an unset name gives a default. Renderers hold the material by shared
 * pointer, so an edit shows through each holder until its pointer is changed.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Texture.h"

using namespace engine;

TEST(Material, NamedPropertiesAndTheirDefaults) {
    Material m;
    EXPECT_FALSE(m.HasColor("_BaseColor"));
    EXPECT_EQ(m.GetColor("_BaseColor"), Color::White());
    EXPECT_EQ(m.GetTextureOffset("_BaseMap"), Vec2(0));
    EXPECT_EQ(m.GetTextureScale("_BaseMap"), Vec2(1));
    EXPECT_EQ(m.GetTexture("_BaseMap"), nullptr);

    m.SetColor("_BaseColor", {0.2f, 0.4f, 0.6f, 0.5f});
    m.SetColor("_EmissionColor", Color::Black());
    m.SetColor("_BaseColor", {1, 0, 0, 1});  // overwrites, does not add
    EXPECT_EQ(m.baseColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Black());

    auto texture = std::make_shared<Texture>(2, 2);
    m.SetTexture("_BaseMap", texture);
    m.SetTextureOffset("_BaseMap", {0, -2.5f});
    m.SetTextureScale("_BaseMap", {1, 4});
    EXPECT_EQ(m.GetTexture("_BaseMap"), texture);
    EXPECT_EQ(m.GetTextureOffset("_BaseMap"), Vec2(0, -2.5f));
    EXPECT_EQ(m.GetTextureScale("_BaseMap"), Vec2(1, 4));
    // An offset alone on another slot leaves that slot without a texture.
    m.SetTextureOffset("_DetailMap", {1, 1});
    // Setting an offset is enough to create the slot, so HasTexture can be true while GetTexture
    // still gives null.
    EXPECT_TRUE(m.HasTexture("_DetailMap"));
    EXPECT_EQ(m.GetTexture("_DetailMap"), nullptr);
}

TEST(Material, SharedBetweenRenderersAndSwappable) {
    Scene scene;
    auto mesh = MeshShapes::Box();
    auto zone = Material::Create({0.5f, 0.5f, 0.5f, 1});
    auto blink = std::make_shared<Material>(*zone);  // a copy, not the same material
    auto& a = scene.CreateObject("A").AddComponent<MeshRenderer>(mesh, zone);
    auto& b = scene.CreateObject("B").AddComponent<MeshRenderer>(mesh, zone);

    // The copy was taken before this edit, so blink keeps the grey 0.5 while b sees the new
    // colour.
    zone->SetBaseColor({1, 0, 1, 1});
    EXPECT_EQ(b.sharedMaterial->baseColor(), Color(1, 0, 1, 1));
    EXPECT_EQ(blink->baseColor(), Color(0.5f, 0.5f, 0.5f, 1));

    // Swapping a's pointer leaves b on zone.
    a.sharedMaterial = blink;
    blink->SetBaseColor(Color::White());
    EXPECT_EQ(a.sharedMaterial->baseColor(), Color::White());
    EXPECT_EQ(b.sharedMaterial->baseColor(), Color(1, 0, 1, 1));
}
