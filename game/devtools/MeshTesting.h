// Developer checks of procedural meshes: MakeMesh builds a small bent strip (two quads meeting
// at a right angle) on `proceduralGO` and logs its smooth normals; DoCubeThings gives every
// vertex of the cube a random texture coordinate. Started from the debug menu.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

class MeshTesting final : public engine::Component {
public:
    // Authored. The cube's mesh is changed in place, so it must be the cube's own, not shared.
    engine::MeshRenderer* cubeMeshFilter = nullptr;
    engine::GameObject* proceduralGO = nullptr;  // carries the MeshRenderer that gets the mesh

    // Six vertices, four triangles; logs "Normal <i>: <normal>" for each vertex.
    void MakeMesh();
    // Logs "Vertices count: <n>", then draws u and v in [0, 1] for each vertex in order.
    void DoCubeThings();
};

}  // namespace game
