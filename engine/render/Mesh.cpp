/*
 * Holds a mesh's vertex and index arrays and signals each change to them by raising `version_`
 * through Touch. The id stays with the object for its whole life and ties it to its GL buffers;
 * the destructor queues it for release if the mesh was marked uploaded. Setters check nothing, so
 * the arrays may disagree between calls, and IsValid tells whether the result can be drawn.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

// A copy is a new mesh with its own GL buffers: it must never share the original's id.
Mesh::Mesh(const Mesh& other)
    : positions_(other.positions_),
      normals_(other.normals_),
      uvs_(other.uvs_),
      indices_(other.indices_),
      shadowStandIn_(other.shadowStandIn_),
      distantStandIn_(other.distantStandIn_),
      distantBelowPixels_(other.distantBelowPixels_) {}

// The target keeps its id and upload mark, so its own GL buffers are refilled at the new version
// rather than replaced.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    positions_ = other.positions_;
    normals_ = other.normals_;
    uvs_ = other.uvs_;
    indices_ = other.indices_;
    shadowStandIn_ = other.shadowStandIn_;
    distantStandIn_ = other.distantStandIn_;
    distantBelowPixels_ = other.distantBelowPixels_;
    Touch();
    return *this;
}

void Mesh::SetShadowStandIn(std::shared_ptr<const Mesh> standIn) { shadowStandIn_ = std::move(standIn); }

// The version stays put, as this mesh's own arrays, the ones uploaded under its id, do not change.
void Mesh::SetDistantStandIn(std::shared_ptr<const Mesh> standIn, float belowPixels) {
    distantStandIn_ = std::move(standIn);
    distantBelowPixels_ = belowPixels;
}

void Mesh::DropStandIns() {
    shadowStandIn_.reset();
    distantStandIn_.reset();
}

Mesh::~Mesh() {
    if (uploaded_) GpuReleaseQueue::Push(id_);
}

void Mesh::SetPositions(std::vector<Vec3> positions) {
    positions_ = std::move(positions);
    DropStandIns();  // they stood in for the old shape
    Touch();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUvs(std::vector<Vec2> uvs) {
    uvs_ = std::move(uvs);
    Touch();
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    DropStandIns();
    indices_ = std::move(indices);
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> sum(positions_.size(), Vec3(0));
    const std::size_t n = positions_.size();
    // A leftover of one or two indices is ignored: with 7 indices, triangles start at 0 and 3
    // only.
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        // The cross product's length is twice the triangle's area, which weights big faces more.
        const Vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        sum[a] += face;
        sum[b] += face;
        sum[c] += face;
    }
    for (Vec3& v : sum) {
        const float len = glm::length(v);
        // A vertex in no triangle, or one whose faces cancel out, has a zero sum, and dividing by
        // its length would give NaN.
        v = len > 1e-12f ? v / len : kUp;
    }
    normals_ = std::move(sum);
    Touch();
}

// An entirely empty mesh passes; GpuResources::Mesh tests for missing indices itself.
bool Mesh::IsValid() const {
    const std::size_t n = positions_.size();
    if ((!normals_.empty() && normals_.size() != n) || (!uvs_.empty() && uvs_.size() != n)) return false;
    if (indices_.size() % 3 != 0) return false;
    return std::all_of(indices_.begin(), indices_.end(), [n](std::uint32_t i) { return i < n; });
}

Bounds Mesh::bounds() const {
    if (positions_.empty()) return {};
    Vec3 lo = positions_.front(), hi = positions_.front();
    for (const Vec3& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Corners (-1, 0, 0) and (3, 2, 0) give centre (1, 1, 0) and extents (2, 1, 0).
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
