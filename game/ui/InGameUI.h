// The display while a level runs: the score counter, the danger flash on a wrong box, the
// acceleration gauge and the tap-fast prompt at the speed arrows, the final multiplier and the
// count-up of the final score after a win, and the end-of-level controls (new-record badge with
// confetti, try-again notice, tap-to-continue hint, continue control). It holds no game logic:
// the game flow and the truck call it, and it reads what it shows from GameManager and Player.
// A pause control sits in its top corner, the level's number in the other; a won level's sum
// (score x multiplier = final score) shows under the counted score, and the first level shows
// the steering hint until the player steers.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"
#include "game/ui/UiScreen.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Slider;
class TextLabel;
}  // namespace engine

namespace game {

class ClickReceiver;
class SteerHint;

class InGameUI final : public UiScreen {
public:
    enum class ScoresLabelState : std::uint8_t { None = 0, Idle = 1, Increasing = 2 };

    // Seconds of the final score's count-up, and the volume of its sound (id 4).
    static constexpr float kCountUpTime = 3;
    static constexpr float kCountUpVolume = 0.4f;
    // Seconds the new-record badge takes to grow in before the continue controls show.
    static constexpr float kRecordBadgeTime = 1;

    engine::Slider* accelerationSlider = nullptr;  // its value is the truck's finishing force
    engine::Image* accelerationSliderImage = nullptr;  // the gauge's fill, tinted by its value
    engine::TextLabel* speedValue = nullptr;
    engine::TextLabel* scoresLabel = nullptr;
    engine::TextLabel* multiplierLabel = nullptr;  // "x2.5"
    engine::Animator* multiplierLabelAnimator = nullptr;
    engine::GameObject* tapToContinue = nullptr;
    engine::GameObject* continueButton = nullptr;
    engine::GameObject* tapFast = nullptr;
    engine::GameObject* newRecordLabel = nullptr;
    engine::Animator* dangerAnimator = nullptr;  // trigger "Danger": the wrong-box flash
    engine::GameObject* tryAgain = nullptr;
    engine::RectTransform* resultPanel = nullptr;
    engine::TextLabel* scoresOnResultPanel = nullptr;
    float appearTime = 0;     // seconds, > 0
    float disappearTime = 0;  // seconds, > 0
    std::vector<engine::Image*> blackBGs;
    std::vector<engine::RectTransform*> RTs;
    ClickReceiver* clickReceiver = nullptr;
    ScoresLabelState scoreLabelState = ScoresLabelState::None;
    float startTime = 0, endTime = 0, startValue = 0;
    std::int32_t endValue = 0;
    float scoresCurrValue = 0;
    engine::TextLabel* levelLabel = nullptr;        // "LEVEL 3" while the level runs
    engine::GameObject* resultSum = nullptr;        // the card of the two labels below
    engine::TextLabel* resultLevelLabel = nullptr;  // "LEVEL 3 COMPLETE"
    engine::TextLabel* resultSumLabel = nullptr;    // "18 × 1.6 = 28"
    SteerHint* steerHint = nullptr;

    // Stops the result routine of a previous level, shows the current score and hides the gauge,
    // the result panel, the multiplier, the end controls, the prompt and the notice; then shows
    // the level's number, hides the sum and lets the steering hint decide whether it shows.
    void Initialize() override;
    // The score as a plain decimal integer.
    void RefreshScoresLabel();
    // Gauge value = the truck's finishing force (the gauge clamps it), fill tinted green at 0,
    // yellow at half, red at the maximum.
    void RefreshAccelerationSlider();
    // "x" and the multiplier with one decimal and a "." whatever the device culture.
    void AnimateFinalMultiplierLabel();
    // Counts the score label up from the level's score to the final score over 3 s, and shows
    // under it which level was won and how the final score came about.
    void AnimateMultiplierCounting();
    // The new-record badge and confetti (on a record), then the continue controls.
    void ShowResultPanel();
    // Pop-in and pop-out of the display's panels; each returns its duration in seconds.
    float AppearUI();
    float DisappearUI();

private:
    engine::Routine _ShowingResultPanel();
    void ShowResultSum();

    // The level index when the level started: the win moves the index on before the result.
    std::int32_t levelIndexPlayed = 0;
};

}  // namespace game
