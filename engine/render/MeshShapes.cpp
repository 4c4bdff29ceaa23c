#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;

struct Builder {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // a, b, c, d clockwise as seen from the front: bottom-left, top-left, top-right, bottom-right.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    // A (cols+1) x (rows+1) vertex grid over the face; `at(i, j)` gives position and normal.
    template <class F>
    void Grid(int cols, int rows, F at) {
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= cols; ++i) {
                const auto [p, n] = at(i, j);
                Vertex(p, n, {static_cast<float>(i) / cols, static_cast<float>(j) / rows});
            }
        const auto stride = static_cast<std::uint32_t>(cols + 1);
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                const std::uint32_t bl = base + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
                Quad(bl, bl + stride, bl + stride + 1, bl + 1);
            }
    }
    std::shared_ptr<Mesh> Finish() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

// The six faces of a box as (normal, right, up) seen from outside: cross(up, right) == normal.
struct Face {
    Vec3 normal, right, up;
};
constexpr Face kBoxFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

// Grid coordinates across one side of half-length h: the flat middle as one cell, each bevel
// band of width r cut into `segments` cells.
std::vector<float> BevelStops(float h, float r, int segments) {
    std::vector<float> stops;
    for (int i = 0; i <= segments; ++i) stops.push_back(-h + r * static_cast<float>(i) / segments);
    for (int i = 0; i <= segments; ++i) stops.push_back(h - r + r * static_cast<float>(i) / segments);
    // Without a bevel, or with a bevel that eats the whole side, stops repeat: drop the repeats
    // so no triangle has zero area.
    stops.erase(std::unique(stops.begin(), stops.end(), [](float a, float b) { return std::abs(a - b) < 1e-6f; }),
                stops.end());
    return stops;
}

}  // namespace

std::shared_ptr<Mesh> MeshShapes::Box(Vec3 size) { return BevelledBox(size, 0, 1); }

// Each face is a grid on the sharp box; every grid point is then pushed onto the rounded box:
// clamped into the inner box (sides shrunk by the bevel) and moved out again by the bevel along
// the direction it was clamped. Flat middles stay put, bands and corners become quarter rounds,
// and points shared by two faces land on the same place with the same normal.
std::shared_ptr<Mesh> MeshShapes::BevelledBox(Vec3 size, float bevel, int segments) {
    const Vec3 half = glm::abs(size) * 0.5f;
    const float r = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}));
    segments = std::max(segments, 1);
    const Vec3 inner = half - Vec3(r);
    Builder b;
    for (const Face& f : kBoxFaces) {
        const float hu = glm::dot(glm::abs(f.right), half);
        const float hv = glm::dot(glm::abs(f.up), half);
        const float hn = glm::dot(glm::abs(f.normal), half);
        const std::vector<float> us = BevelStops(hu, r, segments), vs = BevelStops(hv, r, segments);
        const int cols = static_cast<int>(us.size()) - 1, rows = static_cast<int>(vs.size()) - 1;
        const auto base = static_cast<std::uint32_t>(b.positions.size());
        b.Grid(cols, rows, [&](int i, int j) {
            const Vec3 sharp = f.normal * hn + f.right * us[static_cast<std::size_t>(i)] +
                               f.up * vs[static_cast<std::size_t>(j)];
            const Vec3 core = glm::clamp(sharp, -inner, inner);
            const Vec3 out = sharp - core;
            const float len = glm::length(out);
            const Vec3 n = len > 1e-6f ? out / len : f.normal;
            return std::pair{r > 0 ? core + n * r : sharp, n};
        });
        // uv over the face from its real extent, so textures do not bunch up in the bevels.
        for (std::size_t k = base; k < b.positions.size(); ++k) {
            const Vec3 p = b.positions[k];
            b.uvs[k] = {hu > 0 ? glm::dot(p, f.right) / (2 * hu) + 0.5f : 0.5f,
                        hv > 0 ? glm::dot(p, f.up) / (2 * hv) + 0.5f : 0.5f};
        }
    }
    std::shared_ptr<Mesh> mesh = b.Finish();
    // The box chamfered in one step has its corners on this rounding and its faces inside it: the
    // same shadow to within a sliver of the bevel, from a fraction of the triangles (most of a
    // frame's triangles are often boxes, and a software rasteriser holds every one it bins).
    // Drawn small, it looks the same as the rounding too: below kChamferBelowPixels across, its
    // bevel spans a few pixels and the chamfer strays from the rounding by a third of one.
    if (segments > 1 && r > 0) {
        std::shared_ptr<const Mesh> chamfered = BevelledBox(size, bevel, 1);
        mesh->SetShadowStandIn(chamfered);
        mesh->SetDistantStandIn(chamfered, kChamferBelowPixels);
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshShapes::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Builder b;
    // Angle grows to the right as seen from outside, so the side grid's columns follow it.
    b.Grid(segments, 1, [&](int i, int j) {
        const float a = kTau * static_cast<float>(i) / segments;
        const Vec3 n{std::cos(a), 0, std::sin(a)};
        return std::pair{n * radius + Vec3(0, j ? h : -h, 0), n};
    });
    for (const float side : {1.0f, -1.0f}) {
        const Vec3 n{0, side, 0};
        const std::uint32_t centre = b.Vertex({0, side * h, 0}, n, {0.5f, 0.5f});
        const std::uint32_t first = centre + 1;
        for (int i = 0; i < segments; ++i) {
            const float a = kTau * static_cast<float>(i) / segments;
            b.Vertex({radius * std::cos(a), side * h, radius * std::sin(a)}, n,
                     {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t p0 = first + static_cast<std::uint32_t>(i);
            const std::uint32_t p1 = first + static_cast<std::uint32_t>((i + 1) % segments);
            // Seen from above the angle runs counter-clockwise, so the top fan walks it backwards.
            if (side > 0)
                b.indices.insert(b.indices.end(), {centre, p1, p0});
            else
                b.indices.insert(b.indices.end(), {centre, p0, p1});
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> MeshShapes::Disc(float radius, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const std::uint32_t centre = b.Vertex({0, 0, 0}, kUp, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        const float a = kTau * static_cast<float>(i) / segments;
        b.Vertex({radius * std::cos(a), 0, radius * std::sin(a)}, kUp,
                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
        b.indices.insert(b.indices.end(), {centre, centre + 1 + static_cast<std::uint32_t>((i + 1) % segments),
                                           centre + 1 + static_cast<std::uint32_t>(i)});
    return b.Finish();
}

std::shared_ptr<Mesh> MeshShapes::Plane(float width, float depth, int cellsX, int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    Builder b;
    b.Grid(cellsX, cellsZ, [&](int i, int j) {
        const Vec3 p{width * (static_cast<float>(i) / cellsX - 0.5f), 0, depth * (static_cast<float>(j) / cellsZ - 0.5f)};
        return std::pair{p, kUp};
    });
    return b.Finish();
}

std::shared_ptr<Mesh> MeshShapes::Quad(float width, float height) {
    Builder b;
    b.Grid(1, 1, [&](int i, int j) {
        return std::pair{Vec3(width * (static_cast<float>(i) - 0.5f), height * (static_cast<float>(j) - 0.5f), 0),
                         Vec3(0, 0, -1)};
    });
    return b.Finish();
}

}  // namespace engine
