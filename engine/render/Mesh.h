// Triangle mesh data: positions, normals and uvs per vertex, three indices per triangle. Front
// faces wind clockwise seen from the side they face (the left-handed world's convention), so
// a face normal is normalize(cross(b - a, c - a)). Every change bumps `version`, and the renderer
// re-uploads a mesh whose version moved.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuReleaseQueue.h"

namespace engine {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half the size on each axis
};

class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t vertexCount() const { return positions_.size(); }

    // Setting positions keeps the other arrays, setting positions or indices drops the
    // stand-ins; the renderer draws only a valid mesh.
    void SetPositions(std::vector<Vec3> positions);
    void SetNormals(std::vector<Vec3> normals);
    void SetUvs(std::vector<Vec2> uvs);
    void SetIndices(std::vector<std::uint32_t> indices);
    // Smooth normals: the area-weighted face normals around each vertex, unit length.
    void RecalculateNormals();

    // Normals and uvs absent or one per vertex, whole triangles, indices in range.
    bool IsValid() const;
    // Axis-aligned bounds of the positions, in the mesh's own space.
    Bounds bounds() const;

    // A simpler mesh the shadow pass draws in this one's place: its surface must lie within this
    // one's, or it would shadow this one's own lit faces. Itself when it has none.
    const Mesh& shadowCaster() const { return shadowStandIn_ ? *shadowStandIn_ : *this; }
    void SetShadowStandIn(std::shared_ptr<const Mesh> standIn);
    // A simpler mesh drawn in this one's place where this one's bounds span fewer than
    // `belowPixels` pixels of the view's height across: so small, the two look the same.
    void SetDistantStandIn(std::shared_ptr<const Mesh> standIn, float belowPixels);
    const Mesh* distantStandIn() const { return distantStandIn_.get(); }
    float distantBelowPixels() const { return distantBelowPixels_; }

    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }
    void MarkUploaded() const { uploaded_ = true; }

private:
    void Touch() { ++version_; }
    void DropStandIns();

    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    std::shared_ptr<const Mesh> shadowStandIn_;
    std::shared_ptr<const Mesh> distantStandIn_;
    float distantBelowPixels_ = 0;
    std::uint64_t id_ = GpuReleaseQueue::NextId();
    std::uint32_t version_ = 1;
    mutable bool uploaded_ = false;
};

}  // namespace engine
