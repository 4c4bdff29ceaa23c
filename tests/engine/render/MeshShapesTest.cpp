#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Mesh.h"
#include "engine/render/MeshShapes.h"

using namespace engine;

namespace {

// Every triangle winds clockwise seen from outside: its face normal agrees with the normals
// of its vertices, and every normal has unit length.
void ExpectOutwardAndUnit(const Mesh& m, const std::string& name) {
    ASSERT_TRUE(m.IsValid()) << name;
    for (const Vec3& n : m.normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
    const auto& p = m.positions();
    const auto& idx = m.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 face = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
        ASSERT_GT(glm::length(face), 0.0f) << name << " triangle " << t / 3 << " has no area";
        const Vec3 vertexNormals = m.normals()[idx[t]] + m.normals()[idx[t + 1]] + m.normals()[idx[t + 2]];
        EXPECT_GT(glm::dot(face, vertexNormals), 0.0f) << name << " triangle " << t / 3 << " faces inward";
    }
}

}  // namespace

TEST(MeshShapes, CountsBoundsWindingAndNormals) {
    struct Case {
        std::string name;
        std::function<std::shared_ptr<Mesh>()> make;
        std::size_t vertices, indices;
        Vec3 extents;
    };
    const Case cases[] = {
        {"box", [] { return MeshShapes::Box({2, 4, 6}); }, 24, 36, {1, 2, 3}},
        {"quad", [] { return MeshShapes::Quad(2, 1); }, 4, 6, {1, 0.5f, 0}},
        {"plane", [] { return MeshShapes::Plane(4, 2, 2, 3); }, 12, 36, {2, 0, 1}},
        {"disc", [] { return MeshShapes::Disc(1, 16); }, 17, 48, {1, 0, 1}},
        {"cylinder", [] { return MeshShapes::Cylinder(0.5f, 2, 8); }, 18 + 2 * 9, 48 + 48, {0.5f, 1, 0.5f}},
        // Bevel segments add grid lines; the outer size stays the asked size.
        {"bevelled box", [] { return MeshShapes::BevelledBox({1, 1, 2}, 0.1f, 2); }, 6 * 36, 6 * 25 * 6, {0.5f, 0.5f, 1}},
        {"bevel eats the side", [] { return MeshShapes::BevelledBox({1, 1, 1}, 5, 3); }, 0, 0, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        const auto mesh = c.make();
        if (c.vertices) {
            EXPECT_EQ(mesh->vertexCount(), c.vertices) << c.name;
            EXPECT_EQ(mesh->indices().size(), c.indices) << c.name;
        }
        EXPECT_EQ(mesh->uvs().size(), mesh->vertexCount()) << c.name;
        const Bounds b = mesh->bounds();
        EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(glm::length(b.extents - c.extents), 0.0f, 1e-4f) << c.name;
        ExpectOutwardAndUnit(*mesh, c.name);
    }
}

TEST(MeshShapes, ABevelledBoxCastsItsShadowFromAChamferInsideIt) {
    const Vec3 size{0.8f, 0.3f, 0.8f};
    const float bevel = 0.1f;
    const auto box = MeshShapes::BevelledBox(size, bevel, 3);
    const Mesh& caster = box->shadowCaster();
    ASSERT_NE(&caster, box.get());
    EXPECT_LT(caster.indices().size() * 4, box->indices().size()) << "a fraction of the triangles";
    EXPECT_NEAR(glm::length(caster.bounds().extents - box->bounds().extents), 0.0f, 1e-5f);
    ExpectOutwardAndUnit(caster, "stand-in");
    // Its corners lie on the rounding, so its flat faces (chords of a convex surface) lie within
    // it and can never shadow the box's own lit surface.
    const Vec3 inner = size * 0.5f - Vec3(bevel);
    for (const Vec3& p : caster.positions())
        EXPECT_NEAR(glm::length(p - glm::clamp(p, -inner, inner)), bevel, 1e-5f);

    for (const auto& plain : {MeshShapes::BevelledBox(size, bevel, 1), MeshShapes::Box(size)})
        EXPECT_EQ(&plain->shadowCaster(), plain.get()) << "nothing simpler to stand in";
    EXPECT_EQ(box->distantStandIn(), &caster) << "the same chamfer stands in where the box is drawn small";
    box->SetPositions(box->positions());
    EXPECT_EQ(&box->shadowCaster(), box.get()) << "a new shape drops the stand-ins of the old one";
    EXPECT_EQ(box->distantStandIn(), nullptr);
}

TEST(MeshShapes, QuadFacesACameraLookingForward) {
    const auto quad = MeshShapes::Quad();
    for (const Vec3& n : quad->normals()) EXPECT_EQ(n, Vec3(0, 0, -1));
    // uv (0, 0) sits at the bottom-left corner seen from the front.
    for (std::size_t i = 0; i < quad->vertexCount(); ++i)
        EXPECT_EQ(quad->uvs()[i], Vec2(quad->positions()[i]) + 0.5f);
}

TEST(Mesh, RecalculateNormalsWeighsTheFacesAroundEachVertex) {
    // Two squares meeting at a right angle along the x = 1 edge.
    Mesh m;
    m.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}});
    m.SetIndices({0, 2, 1, 2, 3, 1, 1, 3, 4, 3, 5, 4});
    m.RecalculateNormals();
    // Vertex 1 touches two triangles of the front square and one of the side, vertex 3 one
    // and two: the sums lean toward the side with more area.
    const float s = 1 / std::sqrt(5.0f);
    const Vec3 expected[] = {{0, 0, -1}, {s, 0, -2 * s}, {0, 0, -1}, {2 * s, 0, -s}, {1, 0, 0}, {1, 0, 0}};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(glm::length(m.normals()[i] - expected[i]), 0.0f, 1e-5f) << i;
}

TEST(Mesh, InvalidShapesAreRefused) {
    Mesh m;
    m.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.SetIndices({0, 1, 2});
    EXPECT_TRUE(m.IsValid());
    m.SetIndices({0, 1, 3});
    EXPECT_FALSE(m.IsValid()) << "index past the last vertex";
    m.SetIndices({0, 1});
    EXPECT_FALSE(m.IsValid()) << "half a triangle";
    m.SetIndices({0, 1, 2});
    m.SetUvs({{0, 0}});
    EXPECT_FALSE(m.IsValid()) << "uvs for only one vertex";
}
