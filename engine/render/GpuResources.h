// The GL twins of textures and meshes, made when first asked for (the renderer asks for all a
// scene holds before drawing it, see Renderer::Prepare) and refreshed when the CPU object's
// version moves. Kept in flat tables sorted by the objects' never-reused ids, with room for a
// game's worth made up front, so a twin made in play takes nothing from the heap; GL objects of
// destroyed textures and meshes are freed by ReleaseDead (see GpuReleaseQueue). Needs a current
// context.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

#include "engine/render/StreamBuffer.h"

namespace engine {

class DrawList;
class Mesh;
class Texture;

class GpuResources {
public:
    struct GpuMesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        std::uint32_t version = 0;
        bool valid = false;  // an invalid mesh (see Mesh::IsValid) is kept but never drawn
    };

    // Per-instance attributes live in `instanceBuffer`; every mesh's vertex array reads them
    // from there, at the offset SetInstanceOffset gives before each draw.
    explicit GpuResources(unsigned instanceBuffer);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    unsigned TextureName(const Texture& texture);
    // nullptr when the mesh is invalid or empty.
    const GpuMesh* Mesh(const engine::Mesh& mesh);
    // Points the bound vertex array's instance attributes at byte `offset` of the instance buffer.
    void SetInstanceOffset(std::size_t offset) const;
    // Uploads the frame's merged geometry (DrawList) into a vertex array of its own, whose
    // vertices come placed in the world (its instance placement is the identity); merged batches
    // draw from it, each vertex with its part's parameters.
    void UploadMerged(const DrawList& list);
    unsigned mergedVertexArray() const { return merged.vao; }
    void ReleaseDead();

private:
    struct GpuTexture {
        unsigned name = 0;
        std::uint32_t version = 0;
    };
    struct Merged {
        unsigned vao = 0;
        StreamBuffer vertexBuffer, indexBuffer;
        unsigned placementBuffer = 0;
    };
    template <class Twin>
    struct Slot {
        std::uint64_t id;
        Twin twin;
    };
    // Where the twin of `id` is or would go.
    template <class Twin>
    static auto PlaceOf(std::vector<Slot<Twin>>& table, std::uint64_t id);
    // The twin of `id`, made (empty) if there is none.
    template <class Twin>
    static Twin& Find(std::vector<Slot<Twin>>& table, std::uint64_t id);
    template <class Twin, class Free>
    static void Forget(std::vector<Slot<Twin>>& table, std::uint64_t id, Free free);

    void UploadMipmaps(const Texture& texture);

    unsigned instanceBuffer;
    Merged merged;
    std::vector<std::uint8_t> mipScratch[2];  // two levels on their way up, their room kept
    std::vector<Slot<GpuTexture>> textures;
    std::vector<Slot<GpuMesh>> meshes;
};

}  // namespace engine
