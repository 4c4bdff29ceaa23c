#include "game/level/Box.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/level/GameColor.h"

namespace game {

void Box::ApplyGameColor(GameColor* gColor) {
    gameColor = gColor;
    Editor_ApplyGameColor();
}

void Box::InitializeOnGround() {
    state = State::Idle;
    boxAbove = nullptr;
    boxBelow = nullptr;
    transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

void Box::InitializeInStack() {
    state = State::InStack;
    transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    boxAbove = nullptr;
    boxBelow = nullptr;
}

void Box::CopyBox(const Box& box) { ApplyGameColor(box.gameColor); }

void Box::Editor_TestPhysics() {
    transform().SetPosition({2, 5, 0});
}

void Box::Editor_ApplyGameColor() {
}

}  // namespace game
