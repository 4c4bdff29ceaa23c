// Derives the beginning of contacts from Bullet's contact manifolds, once per step.
//
// A pair of colliders begins touching when one of its contact points reaches a distance <= 0
// (real overlap: the positive-distance points Bullet keeps for speculative and near contacts do
// not count). It goes on touching for as long as Bullet keeps any contact point for it, which
// it drops once the two are apart by more than its small breaking threshold. The gap between
// the two rules keeps a resting or sliding contact, whose distance flickers around zero, from
// beginning again and again. Pairs are named by the colliders' serials, which are new each
// time a collider enters the world, so a collider that left and came back starts afresh.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class btCollisionDispatcher;

namespace engine {

class Collider;

class ContactTracker {
public:
    struct Begin {
        std::uint32_t a = 0, b = 0;  // collider serials, a < b
        bool trigger = false;        // either side is a trigger
        Vec3 point{0};               // world position of the deepest contact point
        Vec3 relativeVelocity{0};    // a's body velocity minus b's, at the start of the step
    };

    // Reads every manifold after a step and fills `begun` with the pairs that began in it, in
    // ascending order of their serials (a deterministic order whatever Bullet's pair order).
    void Update(btCollisionDispatcher& dispatcher, std::vector<Begin>& begun);

private:
    struct Touch {
        std::uint64_t key;
        float distance;
        Vec3 point;
        const Collider* a;
        const Collider* b;
    };

    static Vec3 BodyVelocity(const Collider& collider);

    std::vector<Touch> touches_;         // this step's contact points, one per pair after merging
    std::vector<std::uint64_t> touching_;  // sorted keys of the pairs touching after the last step
    std::vector<std::uint64_t> next_;
};

}  // namespace engine
