// What a component learns when one of its solid colliders starts touching another
// (Component::OnPhysicalContact). The pointers stay valid for the duration of the call.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    RigidBody* rigidBody = nullptr;    // the body the other collider moves with; nullptr if static
    Vec3 point{0};                     // world position where the two touch
    // This side's velocity minus the other side's, both taken at the start of the step in
    // which they met (so before the impact), world units per second.
    Vec3 relativeVelocity{0};
};

}  // namespace engine
