#include "game/ui/ScoresPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TextLabel3D.h"

namespace game {

float ScoresPopup::sign = 1;

void ScoresPopup::Initialize() {
    engine::GameObject* self = &gameObject();
    engine::Tweens& tweens = scene().tweens;
    const engine::Vec3 start = transform().localPosition();
    tweens.LocalPosition(self, {0, start.y + flyHeight, start.z}, time).SetEase(engine::Ease::OutSine);
    const auto show = [this](float alpha) {
        label->color = {color.r, color.g, color.b, alpha};
        // The rim lags the letters' fade: while they thin out over the truck and the pop-ups
        // before them, a dark edge still parts them from whatever is behind.
        label->outlineColor = {rimColor.r, rimColor.g, rimColor.b, rimColor.a * std::min(1.0f, alpha * kRimHold)};
    };
    show(1);
    tweens.Value(self, 1, 0, time).SetEase(engine::Ease::OutSine).OnUpdate(show);
    Invoke(time + kReturnDelay, [this] { ReturnToPool(); });
}

void ScoresPopup::ReturnToPool() {
    gameObject().SetParent(nullptr, true);
    scene().pool.Return(gameObject());
}

}  // namespace game
