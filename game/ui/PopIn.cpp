/*
 * Runs both animations as tweens keyed by the game object of each image or panel. Either direction
 * first cancels that object's running tweens, so a call made while the opposite animation is under
 * way takes over from it. Appear resets to clear and to zero scale before it starts, while
 * Disappear fades from the alpha it finds.
 */
#include "game/ui/PopIn.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

constexpr engine::Color kClearBlack{0, 0, 0, 0};

// Writes the whole colour, so a backdrop turns black whatever tint it had.
void SetAlpha(engine::Image* image, float alpha) { image->color = {0, 0, 0, alpha}; }

// The animator of a panel is off while its scale is tweened, so the panel's own animation
// cannot overwrite the tweened scale; it comes back when the tween completes.
engine::Animator* PauseAnimator(engine::GameObject& panel) {
    // Null for a panel without an animator; ResumeAnimator accepts null, so the callers pass the
    // result on unchecked.
    engine::Animator* animator = panel.GetComponent<engine::Animator>();
    if (animator) animator->SetEnabled(false);
    return animator;
}

void ResumeAnimator(engine::Animator* animator) {
    if (animator) animator->SetEnabled(true);
}

}  // namespace

void PopIn::Appear(engine::Tweens& tweens, const std::vector<engine::Image*>& blackBGs,
                   const std::vector<engine::RectTransform*>& RTs, float seconds) {
    for (engine::Image* image : blackBGs) {
        engine::GameObject* object = &image->gameObject();
        tweens.Cancel(object);
        image->color = kClearBlack;
        tweens.Value(object, 0, kBackdropAlpha, seconds).OnUpdate([image](float a) { SetAlpha(image, a); });
    }
    for (engine::RectTransform* rect : RTs) {
        engine::GameObject* object = &rect->gameObject();
        tweens.Cancel(object);
        engine::Animator* animator = PauseAnimator(*object);
        object->transform().SetLocalScale(engine::Vec3(0));
        tweens.Scale(object, engine::Vec3(1), seconds)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([animator] { ResumeAnimator(animator); });
    }
}

void PopIn::Disappear(engine::Tweens& tweens, const std::vector<engine::Image*>& blackBGs,
                      const std::vector<engine::RectTransform*>& RTs, float seconds,
                      const std::function<void()>& onPanelGone) {
    for (engine::Image* image : blackBGs) {
        engine::GameObject* object = &image->gameObject();
        tweens.Cancel(object);
        // Starting from the current alpha avoids a jump: a fade-in cut short at 0.2 goes from 0.2
        // to 0, not from 0.5.
        tweens.Value(object, image->color.a, 0, seconds).OnUpdate([image](float a) { SetAlpha(image, a); });
    }
    for (engine::RectTransform* rect : RTs) {
        engine::GameObject* object = &rect->gameObject();
        tweens.Cancel(object);
        engine::Animator* animator = PauseAnimator(*object);
        // The callback is captured by value because the tween completes after this call has
        // returned. Three panels run it three times; an empty RTs never runs it.
        tweens.Scale(object, engine::Vec3(0), seconds).OnComplete([animator, onPanelGone] {
            // Comes before the animator is switched back on, so a callback that hides the panel
            // does it first.
            if (onPanelGone) onPanelGone();
            ResumeAnimator(animator);
        });
    }
}

}  // namespace game
