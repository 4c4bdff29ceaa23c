// One frame's drawing, worked out on the CPU: every visible thing becomes an instance (model
// matrix, normal matrix, colour, uv transform) of a mesh, and instances that can share a draw
// are grouped into batches. Opaque meshes are grouped by mesh, texture and shading, so a
// hundred boxes in six colours are one draw; shadow casters by mesh alone. A mesh whose copies
// in the frame are few vertices together (a truck's parts, a wall's stripes, a saw's teeth)
// would still cost a draw and a shadow draw of its own: such meshes are merged instead, their
// vertices placed in the world and copied into one shared geometry with their part's colour and
// shading parameters, drawn once per texture and shading (and once for all their shadows) by the
// same shaders. See-through things (blended meshes, sprites,
// particle systems) out of the view are left out; the rest are sorted far to near, then each
// joins the last earlier draw of its kind unless something drawn in between may cover part of
// its screen rectangle: blending over pixels nothing else touches gives the same picture in any
// order, so gates one behind another cost a draw for their panels and one for their sparks, not
// two each. Decals, which lie on opaque surfaces without overlapping, are batched by mesh and
// texture unsorted; all world text is one batch, or two when some labels are drawn on top of
// everything. The GL renderer only uploads and submits.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/TextLayout.h"

namespace engine {

struct Bounds;
class Camera;
class FontAtlas;
class Mesh;
class MeshRenderer;
class Texture;
struct FontSet;
struct RenderList;

class DrawList {
public:
    // Laid out as the vertex shader's per-instance attributes. The model matrix is affine (its
    // last row 0 0 0 1), so its columns go without w; the shader makes the normal matrix from
    // them. Every byte here is copied each frame, on the CPU and again in the driver.
    struct Instance {
        Vec3 model[4];  // columns of the model matrix: three axes, then the translation
        Vec3 params;    // smoothness (text: edge shift), fogged (0/1), receives shadows (0/1)
        Vec4 color;
        Vec4 uvTransform;  // offset xy, scale zw
    };

    struct Batch {
        enum class Mode : std::uint8_t { Lit = 0, Unlit = 1, Text = 2 };

        const Mesh* mesh = nullptr;
        const Texture* texture = nullptr;  // nullptr: plain white
        Mode mode = Mode::Lit;
        Material::Blend blend = Material::Blend::Opaque;
        bool castShadows = false;
        std::size_t first = 0, count = 0;  // range in `instances`; merged: parts, first unused
        bool merged = false;               // drawn from the merged geometry
        std::size_t mergedFirst = 0, mergedCount = 0;  // merged: range in `mergedIndices`
    };

    // The merged geometry: a part's vertices placed by its instance, each with what else the
    // shaders read from the instance (a whole instance a vertex took three times the memory, on
    // the CPU and again in the driver).
    // Its look goes in 16-bit steps of 1/65535 (the shader reads them back as [0, 1]), as finely
    // as a picture can show, in a third of the room.
    struct MergedVertex {
        Vec3 position;  // in the world
        Vec3 normal;    // in the world, by the part's normal matrix (the shader makes it unit length)
        Vec2 uv;        // with the part's uv transform applied
        std::uint16_t color[4];   // RGBA, each clamped to [0, 1]
        std::uint16_t params[4];  // its instance's smoothness, fogged, receives shadows; the last unused
    };
    // A mesh is merged when all its instances in the frame hold at most this many vertices
    // together: copying them each frame costs less than a draw and a shadow draw.
    static constexpr std::size_t kMergedMaxVertices = 2048;
    // The merged geometry's indices are 16-bit, half the room of full ones on the CPU and in the
    // driver: no more meshes are merged in a frame than bring it this many vertices (the busiest
    // frame merged 7508), the rest are drawn instanced.
    using MergedIndex = std::uint16_t;
    static constexpr std::size_t kMergedMostVertices = 65536;
    // The merged geometry's room, taken up front so a frame with more small parts than any before
    // takes nothing from the heap: the vertices of four meshes at the limit, and room for indices
    // of such meshes' triangles (a bevelled box has four indices a vertex) in each index list.
    // The busiest frame of every prebuilt level with colour symbols on merged 7508 vertices with
    // 22338 indices, and 22332 for their shadows.
    static constexpr std::size_t kMergedRoomVertices = 4 * kMergedMaxVertices;
    static constexpr std::size_t kMergedRoomIndices = 4 * kMergedRoomVertices;
    // Room for the other per-frame lists, taken up front for the same reason: about one and a
    // half times that frame's (2096 instances, 727 of them see-through, 752 opaque items, 160
    // particles of one system, 9 see-through draws).
    static constexpr std::size_t kRoomInstances = 3072;
    static constexpr std::size_t kRoomSeeThrough = 1024;
    static constexpr std::size_t kRoomItems = 1152;
    static constexpr std::size_t kRoomParticles = 256;
    static constexpr std::size_t kRoomBatches = 32;
    // Distant stand-ins cost a draw of their own: taken only where they spare this many triangles.
    static constexpr std::size_t kStandInMinSavedTriangles = 4096;

    DrawList();

    // What the list draws with besides the scene: the unit quad (sprites, particles, glyphs),
    // the default particle texture, the fonts and their atlas.
    struct Resources {
        const Mesh* quad = nullptr;
        const Texture* particleDot = nullptr;
        const FontSet* fonts = nullptr;
        FontAtlas* atlas = nullptr;
    };

    // `aspect`: width over height of the target the frame is drawn into, `heightPixels` its
    // height (how small a mesh is drawn: see Mesh::SetDistantStandIn).
    void Build(const RenderList& list, const Camera& camera, float aspect, int heightPixels, const Resources& resources);

    std::vector<Instance> instances;
    std::vector<Batch> opaque;
    std::vector<Batch> shadowCasters;
    std::vector<Batch> decals;
    std::vector<Batch> text;
    std::vector<Batch> textOnTop;  // labels drawn last, over everything, without a depth test
    std::vector<Batch> transparent;
    std::vector<MergedVertex> mergedVertices;
    std::vector<MergedIndex> mergedIndices;

private:
    // Where a thing may cover the screen, in normalised device coordinates: a bound, never tight.
    struct ScreenBox {
        Vec2 min{0}, max{0};
        bool Overlaps(const ScreenBox& o) const {
            return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
        }
        void Add(const ScreenBox& o) {
            min = glm::min(min, o.min);
            max = glm::max(max, o.max);
        }
    };
    struct Sorted {
        int order;
        float depth;  // along the camera's forward axis
        Batch batch;  // range in `scratch`
        ScreenBox screen;
        std::size_t draw = 0;  // the draw it joins, in drawing order
    };
    struct SeeThroughDraw {
        Batch kind;
        ScreenBox screen;  // of everything in it so far
    };
    void BuildOpaque(const RenderList& list);
    // Moves the batches of the meshes to merge out of `opaque` and `shadowCasters` into merged
    // batches: one per texture and shading, one for all their shadows.
    void MergeSmallMeshes();
    void AppendPart(const Mesh& mesh, const Instance& instance, std::vector<MergedIndex>& indices,
                    std::vector<MergedIndex>* shadowIndices);
    // Splits each instanced opaque batch of a mesh with a distant stand-in into its instances
    // drawn large and those drawn small, which draw the stand-in. Shadow batches cover the same
    // instances in any order, so they stay as they are.
    void UseDistantStandIns(const Camera& camera, float aspect, int heightPixels);
    // Gathers the opaque or the decal meshes into `items`, in batch order.
    void GatherItems(const RenderList& list, Material::Blend blend);
    void BuildDecals(const RenderList& list);
    void BuildText(const RenderList& list, const Camera& camera, const Resources& resources);
    void BuildTextBatch(const RenderList& list, const Camera& camera, const Resources& resources, bool onTop);
    void BuildTransparent(const RenderList& list, const Camera& camera, float aspect,
                          const Resources& resources);
    // Where `bounds`, placed by `model`, may show on screen; nothing when it lies wholly beyond
    // one side of the view volume (behind the camera, say), so drawing it would change no pixel.
    static std::optional<ScreenBox> OnScreen(const Mat4& viewProjection, const Mat4& model,
                                             const Bounds& bounds);
    // Gives each of `sorted`, far to near, the draw it joins (see the top of this file).
    void GroupSeeThroughDraws();

    // Kept between frames, as every list here, so a frame only clears them and allocates nothing.
    struct Item {
        const MeshRenderer* renderer;
        const Texture* texture;
        Batch::Mode mode;
        std::size_t position;  // in the scene's order
    };
    std::vector<Item> items;  // opaque or decal meshes, sorted into batches
    std::vector<TextLayout::PlacedGlyph> glyphs;  // of one label
    std::vector<std::size_t> order;  // of one particle system's particles, far to near
    std::vector<Vec3> world;         // their world positions
    std::vector<Instance> scratch;  // the see-through ones, before they are sorted far to near
    std::vector<Sorted> sorted;
    std::vector<SeeThroughDraw> seeThroughDraws;
    struct MergedGroup {
        const Texture* texture;
        Batch::Mode mode;
        std::size_t first, parts;  // its run of mergedIndices, and the parts in it
    };
    std::vector<MergedGroup> mergedGroups;
    std::vector<MergedIndex> mergedShadowIndices;
    std::vector<const Mesh*> mergedMeshes;
};

}  // namespace engine
