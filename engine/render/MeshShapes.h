// Procedural meshes, all centred on their local origin, sizes in world units. Outward faces wind
// clockwise seen from outside (see Mesh.h); normals point outward and have unit length.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

class MeshShapes {
public:
    static constexpr float kChamferBelowPixels = 48;

    // An axis-aligned box with flat faces: 24 vertices, 12 triangles.
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1));
    // A box whose edges and corners are rounded with `bevel` units (clamped to half the smallest
    // side), each rounding made of `segments` >= 1 steps. With more than one, its shadow is
    // drawn from the box chamfered in one step, and so is the box itself where it spans fewer
    // than kChamferBelowPixels pixels across.
    static std::shared_ptr<Mesh> BevelledBox(Vec3 size, float bevel, int segments = 2);
    // Upright along y, `segments` >= 3 around, smooth sides and flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    // A flat round disc in the xz plane, facing up (+y).
    static std::shared_ptr<Mesh> Disc(float radius, int segments = 32);
    // A flat rectangle in the xz plane facing up (+y), cut into cellsX by cellsZ >= 1 cells;
    // uv runs 0..1 from the -x,-z corner.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int cellsX = 1, int cellsZ = 1);
    // A rectangle in the xy plane facing -z (toward a camera that looks along +z); uv 0..1 from
    // the bottom-left corner.
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
};

}  // namespace engine
