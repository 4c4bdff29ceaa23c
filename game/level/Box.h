// One coloured box: lying on the road to be collected, carried to the truck's tower, standing
// in the tower, or knocked off and flying. The tower links and the stack-side preparation are
// used by the truck.
#pragma once

#include <cstdint>

#include "game/level/LevelObject.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
class RigidBody;
}  // namespace engine

namespace game {

struct GameColor;

// Authored on the box template; no behaviour depends on it.
enum class BoxSizeType : std::uint8_t { Normal = 0, Big = 1, Huge = 2 };

class Box final : public LevelObject {
public:
    enum class State : std::uint8_t {
        None = 0,
        Idle = 1,          // on the road; only an idle box can be collected
        GoingToStack = 2,  // collected, being carried to the tower
        InStack = 3,       // part of the tower
    };

    BoxSizeType sizeType = BoxSizeType::Normal;
    GameColor* gameColor = nullptr;
    State state = State::None;
    Box* boxAbove = nullptr;  // tower neighbours; cleared on the ground
    Box* boxBelow = nullptr;

private:
    engine::MeshRenderer* renderer = nullptr;

public:
    engine::BoxCollider* coll = nullptr;
    engine::RigidBody* rb = nullptr;

    void SetRenderer(engine::MeshRenderer* meshRenderer) { renderer = meshRenderer; }
    engine::MeshRenderer* Renderer() const { return renderer; }

    // Stores the colour and paints the box with its material.
    void ApplyGameColor(GameColor* gColor);
    // For a box the builder has just placed: Idle, an enabled trigger, no tower links,
    // kinematic, unrotated. Position and parent are left alone.
    void InitializeOnGround();
    // For a pooled box joining the tower: InStack, collider off, kinematic, unrotated, no links.
    void InitializeInStack();
    // Takes the other box's colour; state and position stay.
    void CopyBox(const Box& box);

    // Developer action "Test physics": throws the box forward from (2, 5, 0) with a random spin.
    void Editor_TestPhysics();
    // Developer action "Apply Game Color": repaints with gameColor's material.
    void Editor_ApplyGameColor();
};

}  // namespace game
