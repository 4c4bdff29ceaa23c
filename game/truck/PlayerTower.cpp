// The tower on the fork. The list runs from the top of the tower to its bottom: the newest box
// is always the bottom one. The bottom box is the child of the tower base point and every other
// box the child of the box below it, so moving, raising or bending a box carries all above it.
#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/level/Box.h"
#include "game/truck/Player.h"

namespace game {
namespace {

constexpr float kTowerSpacing = 1.2f;  // box heights between two tower boxes

}  // namespace

void Player::TakeBoxToStack(Box& box) {
    engine::Scene& world = scene();
    const float slide = GameSettings::instance->boxTakingTime;
    box.state = Box::State::GoingToStack;

    Box& nb = *GameManager::instance->CreateBox(box.sizeType);  // readied for the stack
    boxes.push_back(&nb);
    nb.gameObject().SetParent(&towerBasePoint->gameObject());
    if (bottomBox) {
        // The current bottom box may still be rising: the new one goes below where it is now.
        const engine::Vec3 lp = bottomBox->transform().localPosition();
        nb.transform().SetLocalPosition({lp.x, lp.y - kTowerSpacing * nb.size.y, lp.z});
        world.tweens.Cancel(&bottomBox->gameObject());
        bottomBox->gameObject().SetParent(&nb.gameObject(), true);
        bottomBox->boxBelow = &nb;
        nb.boxAbove = bottomBox;
    } else {
        nb.transform().SetLocalPosition({0, -nb.size.y, 0});
    }
    bottomBox = &nb;
    nb.coll->SetEnabled(false);
    nb.ApplyGameColor(box.gameColor);
    world.tweens.LocalPosition(&nb.gameObject(), engine::Vec3(0), slide);

    // The road box flies into the new tower box and vanishes there; the level returns it to
    // its pool with the rest of its objects.
    engine::GameObject& roadBox = box.gameObject();
    roadBox.SetParent(&nb.gameObject(), true);
    world.tweens.Cancel(&roadBox);
    world.tweens.LocalPosition(&roadBox, engine::Vec3(0), slide).OnComplete([&roadBox] {
        roadBox.SetActive(false);
        roadBox.SetParent(nullptr, true);
    });
    towerHeight += box.size.y;
}

void Player::LoseBox() {
    engine::Scene& world = scene();
    Box* lost = bottomBox;
    if (Box* above = lost->boxAbove) {
        bottomBox = above;
        above->gameObject().SetParent(&towerBasePoint->gameObject(), true);
        world.tweens.Cancel(&above->gameObject());
        world.tweens.LocalPosition(&above->gameObject(), engine::Vec3(0), GameSettings::instance->boxTakingTime);
    } else {
        bottomBox = nullptr;
    }
    world.tweens.Cancel(&lost->gameObject());
    boxes.erase(std::remove(boxes.begin(), boxes.end(), lost), boxes.end());
    world.pool.Return(lost->gameObject());
}

}  // namespace game
