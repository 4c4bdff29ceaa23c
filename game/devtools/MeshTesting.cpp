/*
 * Builds or alters meshes from code and logs figures to check by eye. MakeMesh hands a fresh mesh
 * to the renderer on `proceduralGO`, while DoCubeThings writes into the mesh the cube already has;
 * both need their authored pointers set.
 */
#include "game/devtools/MeshTesting.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/devtools/VectorText.h"

namespace game {

void MeshTesting::MakeMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}});
    // Vertices 1 and 3 lie on the fold and belong to both quads, so their normals blend two
    // directions.
    mesh->SetIndices({0, 2, 1, 2, 3, 1, 1, 3, 4, 3, 5, 4});
    mesh->RecalculateNormals();
    const std::vector<engine::Vec3>& normals = mesh->normals();
    for (std::size_t i = 0; i < normals.size(); ++i) engine::Log::Infof("Normal {}: {}", i, VectorText(normals[i]));
    // u runs from 0 to 1 up to the fold and back to 0 beyond it, so the texture is mirrored there.
    mesh->SetUvs({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {0, 1}});
    proceduralGO->GetComponent<engine::MeshRenderer>()->mesh = std::move(mesh);
}

void MeshTesting::DoCubeThings() {
    engine::Mesh& mesh = *cubeMeshFilter->mesh;
    const std::size_t n = mesh.vertexCount();
    engine::Log::Infof("Vertices count: {}", n);
    engine::Random& random = engine::Random::Global();
    std::vector<engine::Vec2> uvs(n);
    for (engine::Vec2& uv : uvs) {
        uv.x = random.Value();  // u before v
        uv.y = random.Value();
    }
    mesh.SetUvs(std::move(uvs));
}

}  // namespace game
