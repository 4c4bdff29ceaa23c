// One frame's drawing, worked out on the CPU: every visible thing becomes an instance (model
// matrix, normal matrix, colour, uv transform) of a mesh, and instances that can share a draw
// are grouped into batches. Opaque meshes are grouped by mesh, texture and shading, so a
// hundred boxes in six colours are one draw; shadow casters by mesh alone. A small mesh shown
// only a few times (a truck's parts, a wall, a saw) would still cost a draw and a shadow draw
// of its own: such meshes are merged instead, their vertices copied into one shared geometry in
// which every vertex carries its part's instance, drawn once per texture and shading (and once
// for all their shadows) by the same shaders. See-through things (blended meshes, sprites,
// particle systems) are sorted far to near and merged where neighbours match; all world text is
// one batch, or two when some labels are drawn on top of everything. The GL renderer only
// uploads and submits.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class FontAtlas;
class Mesh;
class Texture;
struct FontSet;
struct RenderList;

class DrawList {
public:
    // Laid out as the vertex shader's per-instance attributes.
    struct Instance {
        Vec4 model[4];   // columns of the model matrix
        Vec4 normal[3];  // columns of the normal matrix; w: smoothness (text: edge shift), fogged (0/1), receives shadows (0/1)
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

    // The merged geometry: a part's vertices as in its mesh, each with the part's instance.
    struct MergedVertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };
    // A mesh is merged when all its instances in the frame are at most this many, each of at
    // most this many vertices.
    static constexpr std::size_t kMergedMaxInstances = 4;
    static constexpr std::size_t kMergedMaxVertices = 1024;

    // What the list draws with besides the scene: the unit quad (sprites, particles, glyphs),
    // the default particle texture, the fonts and their atlas.
    struct Resources {
        const Mesh* quad = nullptr;
        const Texture* particleDot = nullptr;
        const FontSet* fonts = nullptr;
        FontAtlas* atlas = nullptr;
    };

    void Build(const RenderList& list, const Camera& camera, const Resources& resources);

    std::vector<Instance> instances;
    std::vector<Batch> opaque;
    std::vector<Batch> shadowCasters;
    std::vector<Batch> text;
    std::vector<Batch> textOnTop;  // labels drawn last, over everything, without a depth test
    std::vector<Batch> transparent;
    std::vector<MergedVertex> mergedVertices;
    std::vector<Instance> mergedInstances;  // one per merged vertex
    std::vector<std::uint32_t> mergedIndices;

private:
    struct Sorted {
        int order;
        float depth;  // along the camera's forward axis
        Batch batch;  // range in `scratch`
    };
    void BuildOpaque(const RenderList& list);
    // Moves the batches of the meshes to merge out of `opaque` and `shadowCasters` into merged
    // batches: one per texture and shading, one for all their shadows.
    void MergeSmallMeshes();
    void AppendPart(const Mesh& mesh, const Instance& instance, std::vector<std::uint32_t>& indices,
                    std::vector<std::uint32_t>* shadowIndices);
    void BuildText(const RenderList& list, const Camera& camera, const Resources& resources);
    void BuildTextBatch(const RenderList& list, const Camera& camera, const Resources& resources, bool onTop);
    void BuildTransparent(const RenderList& list, const Camera& camera, const Resources& resources);

    std::vector<Instance> scratch;
    std::vector<Sorted> sorted;
    struct MergedGroup {
        const Texture* texture;
        Batch::Mode mode;
        std::vector<std::uint32_t> indices;
        std::size_t parts;
    };
    std::vector<MergedGroup> mergedGroups;  // kept between frames with their index lists
    std::vector<std::uint32_t> mergedShadowIndices;
    std::vector<const Mesh*> mergedMeshes;
};

}  // namespace engine
