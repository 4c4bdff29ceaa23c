// The procedural-mesh checks on the authored test objects.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/devtools/MeshTesting.h"
#include "game/level/Box.h"
#include "support/TestGame.h"

namespace {

using game::MeshTesting;
using testing_support::TestGame;

// The scene must hold an object of this name with the component on it; neither lookup is checked.
MeshTesting& Testing(TestGame& game) { return *game.scene().Find("MeshTesting")->GetComponent<MeshTesting>(); }

TEST(MeshTesting, MakeMeshBuildsTheBentStripAndLogsItsNormals) {
    TestGame game;
    MeshTesting& testing = Testing(game);
    testing.MakeMesh();
    const engine::Mesh& mesh = *testing.proceduralGO->GetComponent<engine::MeshRenderer>()->mesh;
    EXPECT_TRUE(mesh.IsValid());
    EXPECT_EQ(mesh.vertexCount(), 6u);
    // Four triangles in two quads, 0-1-2-3 in front and 1-3-4-5 at the side, sharing the edge 1-3.
    // Vertex 1 belongs to two front triangles and one side triangle, so with equal areas its
    // normal is (1, 0, -2) over the root of 5, or (0.45, 0, -0.89). Vertex 3 has the counts the
    // other way round.
    EXPECT_EQ(mesh.indices(), (std::vector<std::uint32_t>{0, 2, 1, 2, 3, 1, 1, 3, 4, 3, 5, 4}));
    EXPECT_EQ(mesh.uvs()[4], engine::Vec2(0, 0));
    EXPECT_EQ(mesh.uvs()[5], engine::Vec2(0, 1));
    // The front quad faces -z, the side quad +x; the shared edge leans to the side with more
    // triangles at that vertex (smooth normals weigh each triangle by its area).
    for (const char* line : {"Normal 0: (0.00, 0.00, -1.00)", "Normal 1: (0.45, 0.00, -0.89)",
                             "Normal 3: (0.89, 0.00, -0.45)", "Normal 5: (1.00, 0.00, 0.00)"})
        EXPECT_TRUE(game.log().Contains(line)) << line;
}

TEST(MeshTesting, CubeThingsScrambleOnlyTheCubesOwnTextureCoordinates) {
    TestGame game;
    MeshTesting& testing = Testing(game);
    const engine::Mesh& cube = *testing.cubeMeshFilter->mesh;
    // A copy, because `cube` refers to the live mesh and shows the scrambled values after the
    // call.
    const std::vector<engine::Vec2> before = cube.uvs();
    game::Box& box = game.TakeFromPool<game::Box>("Box");
    // Also copied beforehand: if the box drew with the very mesh that is scrambled, the last check
    // would catch it.
    const std::vector<engine::Vec2> boxUvs = box.Renderer()->mesh->uvs();

    testing.DoCubeThings();
    EXPECT_TRUE(game.log().Contains("Vertices count: 24"));
    ASSERT_EQ(cube.uvs().size(), 24u);
    EXPECT_NE(cube.uvs(), before);
    for (const engine::Vec2& uv : cube.uvs()) {
        EXPECT_GE(uv.x, 0);
        EXPECT_LE(uv.x, 1);
        EXPECT_GE(uv.y, 0);
        EXPECT_LE(uv.y, 1);
    }
    EXPECT_EQ(box.Renderer()->mesh->uvs(), boxUvs) << "the game's boxes keep theirs";
}

}  // namespace
