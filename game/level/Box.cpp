/*
 * Moves a box between its road and tower setups by setting state, collider, body and links
 * together, and paints it. Painting has one path: CopyBox calls ApplyGameColor, which stores the
 * colour and has Editor_ApplyGameColor assign the material.
 */
#include "game/level/Box.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/GameColor.h"

namespace game {

void Box::ApplyGameColor(GameColor* gColor) {
    gameColor = gColor;
    Editor_ApplyGameColor();
}

// A pooled box may return with its collider off and tower links set, so each of these is written
// again.
void Box::InitializeOnGround() {
    state = State::Idle;
    coll->SetEnabled(true);
    coll->SetTrigger(true);
    boxAbove = nullptr;
    boxBelow = nullptr;
    rb->SetKinematic(true);
    transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

void Box::InitializeInStack() {
    state = State::InStack;
    coll->SetEnabled(false);
    rb->SetKinematic(true);
    transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    boxAbove = nullptr;
    boxBelow = nullptr;
}

void Box::CopyBox(const Box& box) { ApplyGameColor(box.gameColor); }

void Box::Editor_TestPhysics() {
    transform().SetPosition({2, 5, 0});
    rb->SetKinematic(false);
    rb->SetVelocity({0, 0, 0});
    coll->SetEnabled(true);
    coll->SetTrigger(false);
    rb->AddForce({0, 1, 20}, engine::RigidBody::ForceMode::VelocityChange);
    engine::Random& random = engine::Random::Global();
    const float spinX = random.Range(10.0f, 20.0f);  // drawn before z
    const float spinZ = random.Range(-15.0f, 15.0f);
    rb->AddTorque({spinX, 0, spinZ}, engine::RigidBody::ForceMode::VelocityChange);
}

// Needs gameColor and renderer set. The material is shared, so editing it would change every box
// that uses it.
void Box::Editor_ApplyGameColor() { renderer->sharedMaterial = gameColor->material; }

}  // namespace game
