// The Collect hooks of the small render components: each puts itself where the renderer looks.
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel3D.h"

namespace engine {

void MeshRenderer::Collect(RenderList& list) {
    // A renderer that lacks its mesh or its material has nothing to draw and stays out of the
    // list.
    if (mesh && sharedMaterial) list.meshes.push_back(this);
}

void SpriteRenderer::Collect(RenderList& list) { list.sprites.push_back(this); }

void SpriteRenderer::SetTexture(std::shared_ptr<Texture> t, float pixelsPerUnit) {
    // The size in world units follows from the pixels: 256x128 at 100 pixels per unit gives
    // 2.56x1.28. A null texture or a scale of zero or less keeps the old size. This must precede
    // the move, which empties t.
    if (t && pixelsPerUnit > 0) size = Vec2(t->width(), t->height()) / pixelsPerUnit;
    texture = std::move(t);
}

void TextLabel3D::Collect(RenderList& list) {
    if (!text.empty() && size > 0) list.labels.push_back(this);
}

void Light::Collect(RenderList& list) {
    // The first light of the walk takes the slot and later ones are ignored; fog and camera follow
    // the same rule.
    if (!list.light) list.light = this;
}

void Fog::Collect(RenderList& list) {
    if (!list.fog) list.fog = this;
}

void Camera::Collect(RenderList& list) {
    if (!list.camera) list.camera = this;
}

}  // namespace engine
