// One frame's drawing, worked out on the CPU: every visible thing becomes an instance (model
// matrix, normal matrix, colour, uv transform) of a mesh, and instances that can share a draw
// are grouped into batches. Opaque meshes are grouped by mesh, texture and shading, so a
// hundred boxes in six colours are one draw; shadow casters by mesh alone. See-through things
// (blended meshes, sprites, particle systems) are sorted far to near and merged where
// neighbours match; all world text is one batch. The GL renderer only uploads and submits.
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
        Vec4 normal[3];  // columns of the normal matrix; w: smoothness, fogged (0/1), receives shadows (0/1)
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
        std::size_t first = 0, count = 0;  // range in `instances`
    };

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
    std::vector<Batch> transparent;

private:
    struct Sorted {
        int order;
        float depth;  // along the camera's forward axis
        Batch batch;  // range in `scratch`
    };
    void BuildOpaque(const RenderList& list);
    void BuildText(const RenderList& list, const Camera& camera, const Resources& resources);
    void BuildTransparent(const RenderList& list, const Camera& camera, const Resources& resources);

    std::vector<Instance> scratch;
    std::vector<Sorted> sorted;
};

}  // namespace engine
