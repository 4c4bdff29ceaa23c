// The GL twins of textures and meshes, created on first use and refreshed when the CPU object's
// version moves. Keyed by the objects' never-reused ids; GL objects of destroyed textures and
// meshes are freed by ReleaseDead (see GpuReleaseQueue). Needs a current context.
#pragma once

#include <cstdint>
#include <unordered_map>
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
    explicit GpuResources(unsigned instanceBuffer) : instanceBuffer(instanceBuffer) {}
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
    // draw from it. The scene shader reads the vertices' own parameters where uPlaced says so.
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
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };
    unsigned instanceBuffer;
    Merged merged;
    std::vector<Vertex> uploadScratch;  // a mesh's vertices on their way up, its room kept
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
};

}  // namespace engine
