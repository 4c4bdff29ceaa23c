// The pop-in shared by the screens that appear over the game: black backdrops fade to half
// alpha while panels scale from zero to one with an overshoot, all over the same time. An
// animator on a panel is switched off while its scale is tweened, so it cannot overwrite it.
#pragma once

#include <functional>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Tweens;
}  // namespace engine

namespace game {

struct PopIn {
    // Alpha the backdrops end on, [0, 1].
    static constexpr float kBackdropAlpha = 0.5f;

    // Starts the appear animation over `seconds` (> 0).
    static void Appear(engine::Tweens& tweens, const std::vector<engine::Image*>& blackBGs,
                       const std::vector<engine::RectTransform*>& RTs, float seconds);
    // Fades the backdrops out and shrinks the panels over `seconds`; `onPanelGone` runs as each
    // panel's shrink completes.
    static void Disappear(engine::Tweens& tweens, const std::vector<engine::Image*>& blackBGs,
                          const std::vector<engine::RectTransform*>& RTs, float seconds,
                          const std::function<void()>& onPanelGone);
};

}  // namespace game
