// The "drag to steer" hint of the first level: a hand sweeping side to side over the road until
// the player first steers the truck. Once they have, it never comes back (saved as
// "SteerHintShown"). It hides without being dismissed when the run ends unsteered, so the first
// level shows it again next time.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

class SteerHint final : public engine::Component {
public:
    // The truck moving sideways faster than this (world units per second) is the player steering.
    static constexpr float kSteeringSpeed = 0.25f;

    bool dismissed = false;  // the player has steered with the hint up; saved
    engine::RectTransform* hand = nullptr;  // swept along x around the middle of its parent
    float sweepDistance = 0;  // authored: reference pixels each side of the middle, >= 0
    float sweepTime = 0;      // authored: seconds of one sweep there and back, > 0

    // At the start of a level: shows the hint on the first level (index 0 or less, which plays
    // the first pattern) unless dismissed, and hides it otherwise.
    void Initialize(std::int32_t levelIndex);

    // Sways the hand; dismisses the hint when the truck steers, hides it when the drive ends.
    void FrameUpdate() override;
};

}  // namespace game
