/*
 * Keeps the GL objects of each texture and mesh in tables sorted by id and refills them when the
 * CPU object's version differs from the one last uploaded. TextureName and Mesh get their slot
 * through Find, return early when it is current, and otherwise upload. Ids of destroyed objects
 * arrive through GpuReleaseQueue, and ReleaseDead frees their slots. UploadMerged stands apart,
 * filling one vertex array with a frame's merged geometry. Ordinary meshes read instance
 * attributes from a shared buffer, so SetInstanceOffset must run with the mesh's vertex array
 * bound before its draw.
 */
#include "engine/render/GpuResources.h"

#include <algorithm>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Gl.h"
#include "engine/render/GpuReleaseQueue.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Vertex attribute locations shared with the scene shaders.
enum Location : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kParams = 7, kColor = 8, kUvTransform = 9 };

// Room for the twins of a game's meshes and textures (a few hundred meshes, a few dozen
// textures), made up front.
constexpr std::size_t kRoomMeshes = 1024;
constexpr std::size_t kRoomTextures = 256;

// Interleaved layout of an ordinary mesh's vertex buffer. The attribute pointers set in Mesh take
// their offsets from here, so a new field reaches a shader only with a pointer of its own.
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Also fits a mesh that was never valid: its names are still 0, which the GL delete calls ignore.
void DeleteMesh(const GpuResources::GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
}

}  // namespace

GpuResources::GpuResources(unsigned instanceBuffer) : instanceBuffer(instanceBuffer) {
    meshes.reserve(kRoomMeshes);
    textures.reserve(kRoomTextures);
}

GpuResources::~GpuResources() {
    for (auto& t : textures) glDeleteTextures(1, &t.twin.name);
    for (auto& m : meshes) DeleteMesh(m.twin);
    if (merged.vao) {
        glDeleteVertexArrays(1, &merged.vao);
        glDeleteBuffers(1, &merged.placementBuffer);
    }
}

// A binary search, so the table must stay sorted by id. With ids 3, 7 and 9, asking for 7 gives
// its slot, 8 gives the slot of 9, and 10 gives the end; callers must therefore compare the id
// found.
template <class Twin>
auto GpuResources::PlaceOf(std::vector<Slot<Twin>>& table, std::uint64_t id) {
    return std::lower_bound(table.begin(), table.end(), id, [](const Slot<Twin>& s, std::uint64_t i) { return s.id < i; });
}

// The reference points into the vector, so it holds only until the next insertion or erasure in
// that table.
template <class Twin>
Twin& GpuResources::Find(std::vector<Slot<Twin>>& table, std::uint64_t id) {
    // Ids only grow, so a new twin usually goes at the end.
    auto at = PlaceOf(table, id);
    if (at == table.end() || at->id != id) at = table.insert(at, {id, Twin{}});
    return at->twin;
}

template <class Twin, class Free>
void GpuResources::Forget(std::vector<Slot<Twin>>& table, std::uint64_t id, Free free) {
    auto at = PlaceOf(table, id);
    if (at == table.end() || at->id != id) return;
    free(at->twin);
    table.erase(at);
}

// An id does not say what it named, so both tables are asked; textures and meshes draw ids from
// one sequence, and Forget passes over an id it does not hold.
void GpuResources::ReleaseDead() {
    for (std::uint64_t id : GpuReleaseQueue::Take()) {
        Forget(textures, id, [](const GpuTexture& t) { glDeleteTextures(1, &t.name); });
        Forget(meshes, id, DeleteMesh);
    }
}

// Returns the name without binding it when the twin is current, but leaves the texture bound after
// an upload, so callers should bind it themselves.
unsigned GpuResources::TextureName(const Texture& texture) {
    GpuTexture& t = Find(textures, texture.id());
    // A released image lives on in its GL twin alone.
    if (t.name && (t.version == texture.version() || texture.pixelsReleased())) return t.name;
    if (!t.name) glGenTextures(1, &t.name);
    texture.MarkUploaded();
    t.version = texture.version();
    glBindTexture(GL_TEXTURE_2D, t.name);
    // Rows are packed tightly. The default alignment of 4 would misread a Red8 image 3 texels
    // wide, whose rows are 3 bytes, and the mipmap uploads depend on this setting too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool empty = texture.width() == 0 || texture.height() == 0 || texture.pixelsReleased();
    static const std::uint8_t kClear[4] = {0, 0, 0, 0};
    const bool red = texture.format() == Texture::Format::Red8;
    glTexImage2D(GL_TEXTURE_2D, 0, red ? GL_R8 : GL_RGBA8, empty ? 1 : texture.width(), empty ? 1 : texture.height(), 0,
                 red ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, empty ? kClear : texture.pixels().data());
    const bool mipmaps = texture.filter() == Texture::Filter::Trilinear;
    // A 1x1 texture is complete with level 0 alone, so the clear texel used for an empty image
    // needs no further levels.
    if (mipmaps && !empty) UploadMipmaps(texture);
    const GLint mag = texture.filter() == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint min = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag;
    const GLint wrap = texture.wrap() == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t.name;
}

// Each level is the 2x2 average of the one above (an odd side's last texel counted twice), made
// here rather than by glGenerateMipmap: under a software driver that blits, and its first blit
// compiles a pipeline of its own, tens of milliseconds and memory kept for good.
void GpuResources::UploadMipmaps(const Texture& texture) {
    const bool red = texture.format() == Texture::Format::Red8;
    const int channels = texture.bytesPerPixel();
    int w = texture.width(), h = texture.height();
    const std::uint8_t* above = texture.pixels().data();
    // Runs until both sides are 1, since GL treats a mipmapped texture with missing levels as
    // incomplete. An 8x2 image gets 4x1, 2x1 and 1x1.
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
        // The two buffers take turns because `above` still points into the other one: level 1
        // reads the texture and fills buffer 1, level 2 reads buffer 1 and fills buffer 0.
        std::vector<std::uint8_t>& out = mipScratch[level % 2];
        out.resize(static_cast<std::size_t>(nw) * nh * channels);
        // The clamps matter once a side is down to 1: shrinking 4x1 to 2x1, row 1 does not exist,
        // so row 0 is read twice.
        const auto at = [&](int x, int y, int c) {
            return above[(static_cast<std::size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)) * channels + c];
        };
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < channels; ++c) {
                    const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                    at(2 * x + 1, 2 * y + 1, c);
                    // Adding 2 rounds to nearest: 10, 10, 11 and 11 sum to 42, giving 44 / 4 = 11
                    // where plain division would give 10.
                    out[(static_cast<std::size_t>(y) * nw + x) * channels + c] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
        glTexImage2D(GL_TEXTURE_2D, level, red ? GL_R8 : GL_RGBA8, nw, nh, 0, red ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                     out.data());
        above = out.data();
        w = nw;
        h = nh;
    }
}

// The result points into the table, so a later call for a mesh without a slot, or ReleaseDead, can
// invalidate it; use it before either.
const GpuResources::GpuMesh* GpuResources::Mesh(const engine::Mesh& mesh) {
    GpuMesh& m = Find(meshes, mesh.id());
    if (m.version == mesh.version()) return m.valid ? &m : nullptr;
    // Marked before the validity test, because an invalid mesh has a slot too and its id must
    // reach ReleaseDead for that slot to go.
    mesh.MarkUploaded();
    m.version = mesh.version();
    m.valid = mesh.IsValid() && !mesh.indices().empty();
    if (!m.valid) return nullptr;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertexBuffer);
        glGenBuffers(1, &m.indexBuffer);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
        for (GLuint l = kModel; l <= kUvTransform; ++l) {
            glEnableVertexAttribArray(l);
            glVertexAttribDivisor(l, 1);
        }
        SetInstanceOffset(0);
    }
    const std::size_t n = mesh.vertexCount();
    glBindVertexArray(m.vao);
    // Needed even after the setup above, since SetInstanceOffset leaves the instance buffer bound
    // and the vertices would be written there.
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), nullptr, GL_STATIC_DRAW);
    // Interleaved a piece at a time on the stack, so no upload takes room from the heap.
    constexpr std::size_t kPiece = 256;
    Vertex piece[kPiece];
    // For 600 vertices the pieces hold 256, 256 and 88. Absent normals are written as kUp and
    // absent uvs as zero, so the layout stays the same for every mesh.
    for (std::size_t first = 0; first < n; first += kPiece) {
        const std::size_t count = std::min(kPiece, n - first);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = first + k;
            piece[k] = {mesh.positions()[i], mesh.normals().empty() ? kUp : mesh.normals()[i],
                        mesh.uvs().empty() ? Vec2(0) : mesh.uvs()[i]};
        }
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Vertex)),
                        static_cast<GLsizeiptr>(count * sizeof(Vertex)), piece);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(mesh.indices().size());
    return &m;
}

void GpuResources::UploadMerged(const DrawList& list) {
    using MergedVertex = DrawList::MergedVertex;
    // Leaves the vertex array as the last call left it, or unmade with name 0, so the caller must
    // not draw merged geometry for such a list.
    if (list.mergedIndices.empty()) return;
    if (!merged.vao) {
        glGenVertexArrays(1, &merged.vao);
        glBindVertexArray(merged.vao);
        glBindBuffer(GL_ARRAY_BUFFER, merged.vertexBuffer.name());
        // Unsigned shorts are normalized, so 65535 reaches the shader as 1.0.
        const auto field = [](GLuint location, GLint size, GLenum type, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, type, type == GL_UNSIGNED_SHORT ? GL_TRUE : GL_FALSE,
                                  sizeof(MergedVertex), reinterpret_cast<void*>(offset));
        };
        field(kPosition, 3, GL_FLOAT, offsetof(MergedVertex, position));
        field(kNormal, 3, GL_FLOAT, offsetof(MergedVertex, normal));
        field(kUv, 2, GL_FLOAT, offsetof(MergedVertex, uv));
        // Colour and parameters come per vertex here, not per instance, which lets parts with
        // different ones share a draw.
        field(kColor, 4, GL_UNSIGNED_SHORT, offsetof(MergedVertex, color));
        field(kParams, 3, GL_UNSIGNED_SHORT, offsetof(MergedVertex, params));
        // The placement every vertex shares: one instance, read by the whole draw (divisor 1 in
        // a draw of one instance). Constant attribute values would do the same, but the driver
        // keeps a buffer of its own for them.
        using Instance = DrawList::Instance;
        Instance identity{};
        for (int i = 0; i < 3; ++i) identity.model[i][i] = 1;
        identity.uvTransform = {0, 0, 1, 1};
        glGenBuffers(1, &merged.placementBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, merged.placementBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_STATIC_DRAW);
        const auto shared = [](GLuint location, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset));
            glVertexAttribDivisor(location, 1);
        };
        for (GLuint i = 0; i < 4; ++i) shared(kModel + i, 3, offsetof(Instance, model) + i * sizeof(Vec3));
        shared(kUvTransform, 4, offsetof(Instance, uvTransform));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, merged.indexBuffer.name());
    }
    glBindVertexArray(merged.vao);
    merged.vertexBuffer.Upload(GL_ARRAY_BUFFER, list.mergedVertices.data(),
                               list.mergedVertices.size() * sizeof(MergedVertex));
    // The vertex array is bound, so this index buffer stays its own.
    merged.indexBuffer.Upload(GL_ELEMENT_ARRAY_BUFFER, list.mergedIndices.data(),
                              list.mergedIndices.size() * sizeof(DrawList::MergedIndex));
}

// Does the work of a base instance: with an offset of 2 * sizeof(Instance), the draw's first
// instance reads the third record. The merged vertex array must not be bound here, since its
// placement, colour and parameter pointers are set only once and would be overwritten.
void GpuResources::SetInstanceOffset(std::size_t offset) const {
    using Instance = DrawList::Instance;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto at = [offset](std::size_t field) { return reinterpret_cast<void*>(offset + field); };
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kModel + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, model) + i * sizeof(Vec3)));
    glVertexAttribPointer(kParams, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, params)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
    glVertexAttribPointer(kUvTransform, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, uvTransform)));
}

}  // namespace engine
