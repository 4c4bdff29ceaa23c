/*
 * Turns the frame's render list into batches, each a run of the shared instance array or of the
 * merged index list. Build's order matters: opaque parts are sorted and batched, meshes with few
 * vertices are then baked into world-space geometry, and distant instances switch to simpler
 * meshes. Decals, labels and see-through things add their instances only after that, so the
 * earlier steps never touch them. See-through things pass through `scratch` first, because their
 * final order is known only once all are gathered.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using Instance = DrawList::Instance;
using Batch = DrawList::Batch;

// For meshes whose material sets no smoothness of its own.
constexpr float kDefaultSmoothness = 0.3f;

Vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }

// Maps 0..1 onto 0..65535, so 0.5 becomes 32768. Values outside the range are clamped, since the
// conversion to an unsigned type would not keep them.
std::uint16_t Unit16(float v) { return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535)); }

// The model matrix is stored as its four columns without their last component, which is 0, 0, 0, 1
// for a position, rotation and scale. The flags travel as 0 or 1 in `params`, beside the
// smoothness.
Instance MakeInstance(const Mat4& model, Color color, Vec4 uvTransform, float smoothness, bool fogged,
                      bool receivesShadows) {
    Instance in;
    for (int i = 0; i < 4; ++i) in.model[i] = Vec3(model[i]);
    in.params = {smoothness, fogged ? 1.0f : 0.0f, receivesShadows ? 1.0f : 0.0f};
    in.color = ToVec4(color);
    in.uvTransform = uvTransform;
    return in;
}

// The cofactor matrix: the inverse transpose times the determinant, which the shader's
// normalising takes out again (its sign kept, so a mirrored part's normals still point out). It
// needs no inverse, so a part flattened to zero thickness keeps the normal of its flat side.
// The scene's vertex shader works out the same for each instance.
glm::mat3 NormalMatrix(const glm::mat3& m) {
    // A part scaled by (2, 2, 0) has zero cross products except the last, (0, 0, 4), so the normal
    // (0, 0, 1) keeps its direction. Scaled by (-1, 1, 1), the determinant is -1 and the negated
    // cofactor turns the normal (1, 0, 0) into (-1, 0, 0), outward on the mirrored part.
    const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    return glm::determinant(m) < 0 ? -cofactor : cofactor;
}

// Offset in x and y, scale in z and w: the layout AppendPart unpacks when it bakes the uvs.
Vec4 UvTransform(const Material& m) {
    const Vec2 o = m.GetTextureOffset(Material::kBaseMap), s = m.GetTextureScale(Material::kBaseMap);
    return {o.x, o.y, s.x, s.y};
}

Batch::Mode ModeOf(const Material& m) {
    return m.shading == Material::Shading::Lit ? Batch::Mode::Lit : Batch::Mode::Unlit;
}

// Whether two batches can share one draw. castShadows is left out because it does not change the
// picture's own draw; BuildOpaque compares it separately to keep the shadow runs whole.
bool SameDraw(const Batch& a, const Batch& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.mode == b.mode && a.blend == b.blend;
}

Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale) {
    return glm::scale(glm::translate(Mat4(1), position) * glm::mat4_cast(rotation), scale);
}

}  // namespace

// Room for a usual frame is taken up front, so the first frames do not grow the buffers one step
// at a time. These are not limits: a larger frame still grows them.
DrawList::DrawList() {
    mergedVertices.reserve(kMergedRoomVertices);
    mergedIndices.reserve(2 * kMergedRoomIndices);  // the parts', then their casters' when not all cast
    mergedShadowIndices.reserve(kMergedRoomIndices);
    mergedMeshes.reserve(64);
    mergedGroups.reserve(16);  // texture and shading pairs
    instances.reserve(kRoomInstances);
    scratch.reserve(kRoomSeeThrough);
    items.reserve(kRoomItems);
    for (std::vector<Batch>* batches : {&opaque, &shadowCasters, &decals, &text, &textOnTop, &transparent})
        batches->reserve(kRoomBatches);
    glyphs.reserve(64);
    order.reserve(kRoomParticles);
    world.reserve(kRoomParticles);
    sorted.reserve(kRoomBatches);
    seeThroughDraws.reserve(kRoomBatches);
}

void DrawList::Build(const RenderList& list, const Camera& camera, float aspect, int heightPixels,
                     const Resources& resources) {
    // Clearing keeps the capacity. The merged vertices and indices are cleared here rather than in
    // MergeSmallMeshes alone, so a frame in which nothing merges does not carry over the last
    // one's geometry.
    instances.clear();
    opaque.clear();
    shadowCasters.clear();
    decals.clear();
    text.clear();
    textOnTop.clear();
    transparent.clear();
    mergedVertices.clear();
    mergedIndices.clear();
    BuildOpaque(list);
    MergeSmallMeshes();
    UseDistantStandIns(camera, aspect, heightPixels);
    BuildDecals(list);
    BuildText(list, camera, resources);
    BuildTransparent(list, camera, aspect, resources);
}

// Fills `items` with the meshes of one blend kind, sorted so that those able to share a draw are
// neighbours. The list is reused: BuildDecals overwrites what BuildOpaque gathered, so neither may
// rely on it after the other has run.
void DrawList::GatherItems(const RenderList& list, Material::Blend blend) {
    items.clear();
    for (const MeshRenderer* r : list.meshes) {
        const Material& m = *r->sharedMaterial;
        if (m.blend != blend) continue;
        items.push_back({r, m.GetTexture(Material::kBaseMap).get(), ModeOf(m), items.size()});
    }
    // Casters and non-casters of one mesh sit side by side, so the shadow pass draws each mesh's
    // casters as one contiguous run of the same instances. Ties keep the scene's order (a plain
    // sort on the position: a stable sort would take a buffer from the heap each frame).
    auto key = [](const Item& i) {
        return std::tuple{i.renderer->mesh->id(), !i.renderer->castShadows, i.texture ? i.texture->id() : 0,
                          static_cast<int>(i.mode), i.position};
    };
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return key(a) < key(b); });
}

void DrawList::BuildOpaque(const RenderList& list) {
    GatherItems(list, Material::Blend::Opaque);
    for (const Item& item : items) {
        const MeshRenderer& r = *item.renderer;
        const Material& m = *r.sharedMaterial;
        Batch b{r.mesh.get(), item.texture, item.mode, Material::Blend::Opaque, r.castShadows, instances.size(), 1};
        instances.push_back(MakeInstance(r.transform().localToWorld(), m.baseColor(), UvTransform(m),
                                         m.GetFloat(Material::kSmoothness, kDefaultSmoothness), true,
                                         r.receiveShadows));
        // Only the last batch needs checking, because the sort made equal draws neighbours. Three
        // casting parts of one mesh, two with one texture and the third with another, give opaque
        // batches of 2 and 1.
        if (!opaque.empty() && SameDraw(opaque.back(), b) && opaque.back().castShadows == b.castShadows)
            ++opaque.back().count;
        else
            opaque.push_back(b);
        if (!b.castShadows) continue;
        // Texture and shading do not matter for a shadow, so the run goes on across opaque
        // batches: the three parts above make one run of 3. The second test makes sure that no
        // instance of a non-caster lies between.
        if (!shadowCasters.empty() && shadowCasters.back().mesh == b.mesh &&
            shadowCasters.back().first + shadowCasters.back().count == b.first)
            ++shadowCasters.back().count;
        else
            shadowCasters.push_back(b);
    }
}

// Batches of one mesh sit side by side (BuildOpaque sorts by mesh first), so a mesh's total
// instance count is the sum over its run.
void DrawList::MergeSmallMeshes() {
    mergedMeshes.clear();
    std::size_t mergedVertexCount = 0;
    for (std::size_t i = 0; i < opaque.size();) {
        const Mesh* mesh = opaque[i].mesh;
        std::size_t total = 0, j = i;
        for (; j < opaque.size() && opaque[j].mesh == mesh; ++j) total += opaque[j].count;
        const std::size_t vertices = total * mesh->vertexCount();
        // A mesh is merged with all its instances or not at all, which lets isMerged go by the
        // mesh alone. Ten instances of a 24-vertex mesh count as 240 vertices against both limits.
        // A mesh that would pass the frame's limit stays instanced, while a smaller one after it
        // may still fit.
        if (vertices <= kMergedMaxVertices && mergedVertexCount + vertices <= kMergedMostVertices &&
            mesh->IsValid() && !mesh->indices().empty()) {
            mergedMeshes.push_back(mesh);
            mergedVertexCount += vertices;
        }
        i = j;
    }
    if (mergedMeshes.empty()) return;
    const auto isMerged = [this](const Batch& b) {
        return std::find(mergedMeshes.begin(), mergedMeshes.end(), b.mesh) != mergedMeshes.end();
    };

    // The frame's texture and shading pairs, in the order they first come; each one's parts go
    // straight into the merged index list, one run per pair.
    mergedGroups.clear();
    for (const Batch& b : opaque) {
        const bool known = std::any_of(mergedGroups.begin(), mergedGroups.end(),
                                       [&](const MergedGroup& g) { return g.texture == b.texture && g.mode == b.mode; });
        // The pairs are collected before any part is appended, because each pair's indices must
        // form one unbroken run even when its batches are scattered over `opaque`.
        if (!known && isMerged(b)) mergedGroups.push_back({b.texture, b.mode, 0, 0});
    }
    mergedShadowIndices.clear();
    std::size_t parts = 0, shadowParts = 0;
    const std::size_t groupsFirst = mergedIndices.size();
    for (MergedGroup& g : mergedGroups) {
        g.first = mergedIndices.size();
        for (const Batch& b : opaque) {
            if (b.texture != g.texture || b.mode != g.mode || !isMerged(b)) continue;
            for (std::size_t k = b.first; k < b.first + b.count; ++k)
                AppendPart(*b.mesh, instances[k], mergedIndices, b.castShadows ? &mergedShadowIndices : nullptr);
            g.parts += b.count;
            if (b.castShadows) shadowParts += b.count;
        }
        parts += g.parts;
    }
    // Only the batches go, after their instances have been read. The instances stay in the array
    // undrawn, so the `first` of every remaining batch still points at the right place.
    opaque.erase(std::remove_if(opaque.begin(), opaque.end(), isMerged), opaque.end());
    shadowCasters.erase(std::remove_if(shadowCasters.begin(), shadowCasters.end(), isMerged), shadowCasters.end());

    const auto mergedBatch = [](const Texture* texture, Batch::Mode mode, bool casts, std::size_t first,
                                std::size_t count, std::size_t parts) {
        // A merged batch has no mesh and its instance range means nothing, so code that walks
        // `opaque` from here on must test `merged` before it reads `mesh`. Its count is the number
        // of parts baked in.
        Batch b{nullptr, texture, mode, Material::Blend::Opaque, casts, 0, parts};
        b.merged = true;
        b.mergedFirst = first;
        b.mergedCount = count;
        return b;
    };
    for (std::size_t i = 0; i < mergedGroups.size(); ++i) {
        const MergedGroup& g = mergedGroups[i];
        // A group ends where the next one starts, and the last at the end of the list. This holds
        // only while the casters' indices have not been appended yet.
        const std::size_t end = i + 1 < mergedGroups.size() ? mergedGroups[i + 1].first : mergedIndices.size();
        opaque.push_back(mergedBatch(g.texture, g.mode, false, g.first, end - g.first, g.parts));
    }
    if (shadowParts == parts) {
        // Every part casts (the usual case): the shadow pass draws the groups' runs as one.
        shadowCasters.push_back(mergedBatch(nullptr, Batch::Mode::Lit, true, groupsFirst,
                                            mergedIndices.size() - groupsFirst, shadowParts));
    } else if (shadowParts) {
        // The start is taken before the insert below, so it is the place where the casters'
        // indices are about to land. They refer to the same merged vertices as the groups, so no
        // vertex is stored twice.
        shadowCasters.push_back(mergedBatch(nullptr, Batch::Mode::Lit, true, mergedIndices.size(),
                                            mergedShadowIndices.size(), shadowParts));
        mergedIndices.insert(mergedIndices.end(), mergedShadowIndices.begin(), mergedShadowIndices.end());
    }
}

void DrawList::AppendPart(const Mesh& mesh, const Instance& instance, std::vector<MergedIndex>& indices,
                          std::vector<MergedIndex>* shadowIndices) {
    // Indices count from the mesh's own first vertex and are shifted by the vertices already
    // merged: index 2 of a part appended after 100 vertices becomes 102.
    const std::size_t base = mergedVertices.size();
    const glm::mat3 axes(instance.model[0], instance.model[1], instance.model[2]);
    const glm::mat3 normalMatrix = NormalMatrix(axes);
    const Vec2 uvOffset(instance.uvTransform), uvScale(instance.uvTransform.z, instance.uvTransform.w);
    const Vec4& c = instance.color;
    const Vec3& p = instance.params;
    // Colour and parameters are the same for the whole part, so they are packed once and copied
    // into every vertex. Merged parts are drawn without instance data, and each vertex has to
    // carry them itself.
    MergedVertex look{{}, {}, {}, {Unit16(c.x), Unit16(c.y), Unit16(c.z), Unit16(c.w)}, {Unit16(p.x), Unit16(p.y), Unit16(p.z), 0}};
    const std::size_t n = mesh.vertexCount();
    for (std::size_t v = 0; v < n; ++v) {
        const Vec3 normal = mesh.normals().empty() ? kUp : mesh.normals()[v];
        const Vec2 uv = mesh.uvs().empty() ? Vec2(0) : mesh.uvs()[v];
        look.position = axes * mesh.positions()[v] + instance.model[3];
        // The normal is left unnormalised, as with instances. A mesh without normals has been
        // given straight up, and one without uvs (0, 0).
        look.normal = normalMatrix * normal;
        look.uv = uv * uvScale + uvOffset;
        mergedVertices.push_back(look);
    }
    for (std::uint32_t index : mesh.indices()) {
        const auto merged = static_cast<MergedIndex>(base + index);
        indices.push_back(merged);
        if (shadowIndices) shadowIndices->push_back(merged);
    }
}

void DrawList::UseDistantStandIns(const Camera& camera, float aspect, int heightPixels) {
    const Transform& ct = camera.transform();
    const Vec3 eye = ct.position(), forward = ct.forward();
    // Pixels per world unit at depth 1 (perspective) or anywhere (orthographic).
    const float pixelsPerUnit = camera.ProjectionMatrix(aspect)[1][1] * 0.5f * static_cast<float>(heightPixels);
    // With a 60 degree field of view and 1000 pixels of height, pixelsPerUnit is about 866, so a
    // part 1 unit across at depth 10 covers about 87 pixels. The largest axis scale counts, so a
    // stretched part is not taken for smaller than it is. At or behind the eye the size is
    // unbounded, which keeps the full mesh.
    const auto pixelsAcross = [&](const Instance& in, float worldDiameter) {
        const float scale = std::max({glm::length(in.model[0]), glm::length(in.model[1]), glm::length(in.model[2])});
        if (camera.orthographic) return worldDiameter * scale * pixelsPerUnit;
        const float depth = glm::dot(in.model[3] - eye, forward);
        return depth > 1e-3f ? worldDiameter * scale * pixelsPerUnit / depth : std::numeric_limits<float>::max();
    };
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        Batch& b = opaque[i];
        const Mesh* far = b.merged ? nullptr : b.mesh->distantStandIn();
        if (!far) continue;
        const float diameter = 2 * glm::length(b.mesh->bounds().extents);
        const float below = b.mesh->distantBelowPixels();
        const auto begin = instances.begin() + static_cast<std::ptrdiff_t>(b.first);
        // Moves the instances that are large enough to the front of the batch's own range. Shadow
        // runs are made of whole opaque batches, so the reordering leaves their contents the same,
        // and they keep the full mesh.
        const auto split = std::partition(begin, begin + static_cast<std::ptrdiff_t>(b.count),
                                          [&](const Instance& in) { return pixelsAcross(in, diameter) >= below; });
        const auto large = static_cast<std::size_t>(split - begin);
        const std::size_t spared = (b.mesh->indices().size() - std::min(far->indices().size(), b.mesh->indices().size())) / 3;
        // A split costs one more draw, so it must save enough triangles over all the small
        // instances. When it does not, the batch keeps its mesh and only its instances' order has
        // changed.
        if (spared * (b.count - large) < kStandInMinSavedTriangles) continue;
        if (large == 0) {
            b.mesh = far;
            continue;
        }
        Batch small = b;
        small.mesh = far;
        small.first = b.first + large;
        small.count = b.count - large;
        b.count = large;
        opaque.insert(opaque.begin() + static_cast<std::ptrdiff_t>(i) + 1, small);
        ++i;
    }
}

// Built like the opaque batches but never entered among the shadow casters, whatever the renderer
// says.
void DrawList::BuildDecals(const RenderList& list) {
    GatherItems(list, Material::Blend::Decal);
    for (const Item& item : items) {
        const MeshRenderer& r = *item.renderer;
        const Material& m = *r.sharedMaterial;
        Batch b{r.mesh.get(), item.texture, item.mode, Material::Blend::Decal, false, instances.size(), 1};
        instances.push_back(MakeInstance(r.transform().localToWorld(), m.baseColor(), UvTransform(m),
                                         m.GetFloat(Material::kSmoothness, kDefaultSmoothness), true,
                                         r.receiveShadows));
        if (!decals.empty() && SameDraw(decals.back(), b))
            ++decals.back().count;
        else
            decals.push_back(b);
    }
}

void DrawList::BuildText(const RenderList& list, const Camera& camera, const Resources& res) {
    if (list.labels.empty() || !res.fonts || !res.atlas) return;
    // Labels that lie on top get a batch of their own, in a separate list. The order of the two
    // passes decides only where their instances sit in the array.
    for (const bool onTop : {false, true}) BuildTextBatch(list, camera, res, onTop);
}

void DrawList::BuildTextBatch(const RenderList& list, const Camera& camera, const Resources& res, bool onTop) {
    // All glyphs use the same quad and atlas, so the labels of one pass fit in a single batch. Its
    // count starts at 0 and grows with each instance pushed; nothing else may add instances in
    // between.
    Batch b{res.quad, res.atlas->texture().get(), Batch::Mode::Text, Material::Blend::Transparent, false,
            instances.size(), 0};
    const Quat cameraRotation = camera.transform().rotation();
    for (const TextLabel3D* label : list.labels) {
        if (label->onTop != onTop) continue;
        glyphs.clear();
        // The remainder gives the column 0, 1 or 2. With a wrap width of 4 the rect starts at 0,
        // -2 or -4, putting its left edge, middle or right edge at the object. Without wrapping
        // its width is 0 and the column does not move it.
        const auto column = static_cast<int>(label->alignment) % 3;
        const float wrap = label->wrapWidth > 0 ? label->wrapWidth : 0;
        // A zero-size rect at the object: the alignment decides which point of the block sits there.
        const Rect anchor{-wrap * 0.5f * static_cast<float>(column), 0, wrap, 0};
        TextLayout::Place(res.fonts->Get(label->weight), *res.atlas, label->text, label->size, anchor,
                          label->alignment, wrap > 0, glyphs);
        const Transform& t = label->transform();
        // A billboard takes the camera's rotation in place of its own but keeps its position and
        // scale.
        const Mat4 model = label->billboard ? Trs(t.position(), cameraRotation, t.lossyScale()) : t.localToWorld();
        // The text shader reads the edge shift from the smoothness slot: 0 for the letters, more
        // for their rim, which goes first so every letter lies over every rim.
        const auto placeGlyphs = [&](Color color, float edgeShift) {
            for (const TextLayout::PlacedGlyph& g : glyphs) {
                // Layout space is y down, the label's plane y up.
                const Vec3 centre{g.quad.x + g.quad.width * 0.5f, -(g.quad.y + g.quad.height * 0.5f), 0};
                const Mat4 glyphModel =
                    glm::scale(glm::translate(model, centre), Vec3(g.quad.width, g.quad.height, 1));
                // The shader flips v (mesh uv has its origin at the bottom), the atlas is y down.
                const Vec4 uv{g.uv.x, 1 - (g.uv.y + g.uv.height), g.uv.width, g.uv.height};
                // A glyph at atlas y 0.2 with height 0.1 gets the v offset 0.7, measured from the
                // other end. Text is fogged but takes no shadows.
                instances.push_back(MakeInstance(glyphModel, color, uv, edgeShift, true, false));
                ++b.count;
            }
        };
        if (label->outlineWidth > 0) {
            placeGlyphs(label->outlineColor, FontAtlas::OutlineThresholdShift(label->outlineWidth, label->size));
        }
        placeGlyphs(label->color, 0);
    }
    if (b.count) (onTop ? textOnTop : text).push_back(b);
}

void DrawList::BuildTransparent(const RenderList& list, const Camera& camera, float aspect,
                                const Resources& res) {
    scratch.clear();
    sorted.clear();
    const Transform& ct = camera.transform();
    const Vec3 eye = ct.position(), forward = ct.forward();
    const Quat cameraRotation = ct.rotation();
    // Depth along the view direction, not the straight distance to the eye, so things in one plane
    // facing the camera tie.
    auto depthOf = [&](Vec3 p) { return glm::dot(p - eye, forward); };
    const Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const Bounds quadBounds = res.quad->bounds();
    // However a particle's quad spins about its centre, it stays this far of it, per unit of size.
    const float quadReach = glm::length(quadBounds.center) + glm::length(quadBounds.extents);

    for (const MeshRenderer* r : list.meshes) {
        const Material& m = *r->sharedMaterial;
        if (m.blend == Material::Blend::Opaque || m.blend == Material::Blend::Decal) continue;
        const Mat4& model = r->transform().localToWorld();
        const std::optional<ScreenBox> screen = OnScreen(viewProjection, model, r->mesh->bounds());
        if (!screen) continue;
        Batch b{r->mesh.get(), m.GetTexture(Material::kBaseMap).get(), ModeOf(m), m.blend, false, scratch.size(), 1};
        scratch.push_back(MakeInstance(model, m.baseColor(), UvTransform(m),
                                       m.GetFloat(Material::kSmoothness, kDefaultSmoothness),
                                       m.blend != Material::Blend::Additive, r->receiveShadows));
        sorted.push_back({0, depthOf(r->transform().position()), b, *screen});
    }

    for (const SpriteRenderer* s : list.sprites) {
        const Transform& t = s->transform();
        const Quat rotation = s->facing == SpriteRenderer::Facing::Billboard ? cameraRotation : t.rotation();
        const Mat4 model = Trs(t.position(), rotation, t.lossyScale() * Vec3(s->size, 1));
        const std::optional<ScreenBox> screen = OnScreen(viewProjection, model, quadBounds);
        if (!screen) continue;
        Batch b{res.quad, s->texture.get(), Batch::Mode::Unlit, Material::Blend::Transparent, false, scratch.size(), 1};
        scratch.push_back(MakeInstance(model, s->color, {0, 0, 1, 1}, 0, false, false));
        sorted.push_back({s->sortingOrder, depthOf(t.position()), b, *screen});
    }

    for (const ParticleSystem* ps : list.particles) {
        const Material* m = ps->material.get();
        const Material::Blend blend = m && m->blend == Material::Blend::Additive ? Material::Blend::Additive
                                                                                 : Material::Blend::Transparent;
        // A material without a base map gives no texture; the dot stands in only when there is no
        // material at all.
        const Texture* texture = m ? m->GetTexture(Material::kBaseMap).get() : res.particleDot;
        const Color tint = m ? m->baseColor() : Color::White();
        const bool local = ps->main.simulationSpace == ParticleSystem::Main::Space::Local;
        const Transform& t = ps->transform();
        const auto& alive = ps->alive();
        // A particle's age, position and turn are worked out from its birth here, where they are
        // needed, once a frame: its system keeps no state of them.
        const auto lifeOf = [](const ParticleSystem::Particle& p, float age) {
            return std::clamp(age / p.lifetime, 0.0f, 1.0f);
        };
        // Goes in a straight line from the birth size to endSize times it: size 2 with an endSize
        // of 0.5 is 1.5 at half its life.
        const auto sizeOf = [&](const ParticleSystem::Particle& p, float age) {
            return p.size * (1 + (ps->overLifetime.endSize - 1) * lifeOf(p, age));
        };
        world.resize(alive.size());
        Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (std::size_t i = 0; i < alive.size(); ++i) {
            const ParticleSystem::State now = ps->StateOf(alive[i]);
            world[i] = local ? t.TransformPoint(now.position) : now.position;
            // The absolute value keeps the box from turning inside out when endSize makes the size
            // negative.
            const Vec3 reach(std::abs(sizeOf(alive[i], now.age)) * quadReach);
            lo = glm::min(lo, world[i] - reach);
            hi = glm::max(hi, world[i] + reach);
        }
        // With no particles `lo` and `hi` still hold their starting extremes, which make no box.
        if (alive.empty()) continue;
        const std::optional<ScreenBox> screen =
            OnScreen(viewProjection, Mat4(1), {(lo + hi) * 0.5f, (hi - lo) * 0.5f});
        if (!screen) continue;
        // Far particles first, so near ones blend over them.
        order.resize(alive.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depthOf(world[a]) > depthOf(world[b]); });

        // The whole system is one batch, ordered inside by particle. Against other things it is
        // placed as a unit, by the depth of its object, so particles never interleave with another
        // system's.
        Batch b{res.quad, texture, Batch::Mode::Unlit, blend, false, scratch.size(), alive.size()};
        for (std::size_t i : order) {
            const ParticleSystem::Particle& p = alive[i];
            const float age = ps->AgeOf(p);
            const float size = sizeOf(p, age);
            Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
            // Fades in the same way as the size, from the colour's own alpha at birth to endAlpha
            // times it at the end.
            c.a *= 1 + (ps->overLifetime.endAlpha - 1) * lifeOf(p, age);
            const Quat spin = cameraRotation * AngleAxis(ParticleSystem::RotationAt(p, age), kForward);
            scratch.push_back(MakeInstance(Trs(world[i], spin, Vec3(size, size, 1)), c, {0, 0, 1, 1}, 0,
                                           blend != Material::Blend::Additive, false));
        }
        sorted.push_back({0, depthOf(t.position()), b, *screen});
    }

    // Ties keep the order gathered (the place in `scratch`), without a stable sort's heap buffer.
    // The second sort keeps that order within each draw.
    auto farToNear = [](const Sorted& a, const Sorted& b) {
        // The sorting order outranks depth: a sprite of order 1 is drawn after everything of order
        // 0, even if it is farther away. Meshes and particle systems have order 0.
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.batch.first < b.batch.first;
    };
    std::sort(sorted.begin(), sorted.end(), farToNear);
    // Needs the list far to near, since it only ever looks back at things that are to be drawn
    // earlier. It fills in each entry's `draw`, which the next sort reads.
    GroupSeeThroughDraws();
    std::sort(sorted.begin(), sorted.end(), [&](const Sorted& a, const Sorted& b) {
        return a.draw != b.draw ? a.draw < b.draw : farToNear(a, b);
    });
    for (const Sorted& s : sorted) {
        Batch b = s.batch;
        // `first` still points into `scratch`; it is saved for the copy before being replaced by
        // the place in the shared array.
        const std::size_t from = b.first;
        b.first = instances.size();
        instances.insert(instances.end(), scratch.begin() + static_cast<std::ptrdiff_t>(from),
                         scratch.begin() + static_cast<std::ptrdiff_t>(from + b.count));
        if (!transparent.empty() && SameDraw(transparent.back(), b))
            transparent.back().count += b.count;
        else
            transparent.push_back(b);
    }
}

// Finds the part of the screen a box may cover, in -1..1 coordinates, or nothing when it lies
// wholly beyond one side of the view. The result may be too large but not too small, which suits
// both uses: leaving things out and testing for overlap.
std::optional<DrawList::ScreenBox> DrawList::OnScreen(const Mat4& viewProjection, const Mat4& model,
                                                     const Bounds& bounds) {
    const Mat4 toClip = viewProjection * model;
    ScreenBox box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    bool behindEye = false;
    unsigned outsideAll = 0x3f;  // a bit per side of the view volume every corner is beyond
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign{corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1};
        // The bits of the corner number pick the signs: corner 5 takes +x, -y and +z.
        const Vec4 c = toClip * Vec4(bounds.center + sign * bounds.extents, 1);
        outsideAll &= (c.x < -c.w ? 1u : 0u) | (c.x > c.w ? 2u : 0u) | (c.y < -c.w ? 4u : 0u) |
                      (c.y > c.w ? 8u : 0u) | (c.z < -c.w ? 16u : 0u) | (c.z > c.w ? 32u : 0u);
        if (c.w <= 1e-6f) {
            behindEye = true;
            continue;
        }
        box.min = glm::min(box.min, Vec2(c) / c.w);
        box.max = glm::max(box.max, Vec2(c) / c.w);
    }
    // A bit survives only if all eight corners are beyond that same side. A box reaching from left
    // of the view to right of it has no corner inside, yet no bit is left and it is kept.
    if (outsideAll) return std::nullopt;
    // A corner at or behind the eye does not project: the thing may cover any part of the screen.
    if (behindEye) return ScreenBox{Vec2(-1), Vec2(1)};
    return box;
}

// Cuts the number of draws by letting a thing join an earlier draw of its kind when nothing in
// between would be blended differently. With smoke, then glass, more smoke clear of the glass
// joins the first draw; smoke overlapping the glass starts a third.
void DrawList::GroupSeeThroughDraws() {
    seeThroughDraws.clear();
    for (Sorted& s : sorted) {
        s.draw = seeThroughDraws.size();
        // Back through the draws so far: it may move before those it shares no pixel with.
        for (std::size_t k = seeThroughDraws.size(); k-- > 0;) {
            // Tested before the overlap, because sharing pixels with its own draw does no harm:
            // entries of one draw keep their far to near order.
            if (SameDraw(seeThroughDraws[k].kind, s.batch)) {
                s.draw = k;
                break;
            }
            // It has to be drawn after this one, so the search cannot go further back.
            if (seeThroughDraws[k].screen.Overlaps(s.screen)) break;
        }
        // The search found no draw to join, so one is opened; otherwise the joined draw's box
        // grows to take in the newcomer, and later things are tested against the larger box.
        if (s.draw == seeThroughDraws.size())
            seeThroughDraws.push_back({s.batch, s.screen});
        else
            seeThroughDraws[s.draw].screen.Add(s.screen);
    }
}

}  // namespace engine
