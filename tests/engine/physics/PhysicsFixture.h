// A headless scene with a real physics world, and a component that records the contacts its
// object receives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace physics_test {

using namespace engine;

// Names of the other colliders' objects, in delivery order.
class Recorder final : public Component {
public:
    std::vector<std::string> triggers;
    std::vector<std::string> touches;
    std::vector<Collision> collisions;
    std::function<void(Collider&)> onTrigger;

    void OnTriggerContact(Collider& other) override {
        triggers.push_back(other.gameObject().name());
        if (onTrigger) onTrigger(other);
    }
    void OnPhysicalContact(const Collision& collision) override {
        touches.push_back(collision.gameObject->name());
        collisions.push_back(collision);
    }
};

enum class Kind : std::uint8_t { Static, Kinematic, Dynamic };

class Rig {
public:
    Scene scene;
    PhysicsWorld world{scene};

    // A box collider (and a rigid body unless static) with a recorder, named after its role.
    GameObject& Make(const std::string& name, Vec3 position, Kind kind, bool trigger = false, Vec3 size = Vec3(1),
                     GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        o.transform().SetPosition(position);
        if (kind != Kind::Static) o.AddComponent<RigidBody>().SetKinematic(kind == Kind::Kinematic);
        auto& collider = o.AddComponent<BoxCollider>();
        collider.SetSize(size);
        collider.SetTrigger(trigger);
        collider.tag = name;
        o.AddComponent<Recorder>();
        return o;
    }

    static RigidBody& Body(GameObject& o) { return *o.GetComponent<RigidBody>(); }
    static BoxCollider& Box(GameObject& o) { return *o.GetComponent<BoxCollider>(); }
    static Recorder& Rec(GameObject& o) { return *o.GetComponent<Recorder>(); }

    // One frame of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(scene.time.fixedDeltaTime);
    }
};

}  // namespace physics_test
