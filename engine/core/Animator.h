// Keyframed animation of one scene object, started by named triggers:
//
//   AnimationClip shake;
//   shake.relative = true;      // offsets from where the camera stands
//   shake.returnToRest = true;
//   shake.position.keys = {{0, {0, 0, 0}}, {0.05f, {0.1f, -0.05f, 0}}, {0.1f, {-0.08f, 0.04f, 0}}, {0.2f, {0, 0, 0}}};
//   animator.AddClip("SmallShake", std::move(shake));
//   animator.SetTrigger("SmallShake");
//
// A clip animates the local position, local rotation (Euler degrees), local scale, colour and
// alpha of its target: the animator's own object, or a descendant named by a path ("Pivot/Cam").
// Values between keys are interpolated linearly after the track's ease is applied to the
// segment's fraction. The animator knows no renderer: colour and alpha go to `colorSink`.
// Clips advance with scaled game time in FrameUpdate, so they slow down in slow motion and
// stand still while the game is paused; a disabled animator holds its clip where it is.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace engine {

template <class T>
struct AnimationKey {
    float time = 0;  // seconds from the start of the clip, ≥ 0
    T value{};
};

template <class T>
struct AnimationTrack {
    std::vector<AnimationKey<T>> keys;  // sorted by time when the clip is added
    Ease ease = Ease::Linear;           // shapes every segment between two keys

    bool empty() const { return keys.empty(); }
};

struct AnimationClip {
    AnimationTrack<Vec3> position;  // local position
    AnimationTrack<Vec3> rotation;  // local Euler angles, degrees
    AnimationTrack<Vec3> scale;     // local scale
    AnimationTrack<Color> color;    // sent to the sink (its alpha too, unless an alpha track is set)
    AnimationTrack<float> alpha;    // sent to the sink as the colour's alpha, [0, 1]
    std::string target;             // path of a descendant; empty: the animator's own object
    float duration = 0;             // seconds; never shorter than the last key
    // Position keys are offsets from the rest pose (the pose when the clip starts), rotation
    // keys rotate it further, scale keys multiply it. Otherwise keys are the local values.
    bool relative = false;
    // At the end (or when interrupted) the target goes back to its rest pose and the sink gets
    // `restColor`; otherwise it keeps the clip's end pose.
    bool returnToRest = false;

    float Length() const;
};

class Animator final : public Component {
public:
    // Replaces the clip of the same trigger.
    void AddClip(std::string trigger, AnimationClip clip);
    bool HasClip(std::string_view trigger) const;

    // Starts the trigger's clip from its beginning, cutting short the one playing (which goes
    // back to rest first if it is a returnToRest clip). An unknown trigger is one log line.
    void SetTrigger(std::string_view trigger);
    // Stops the current clip where it is (or at rest for a returnToRest clip).
    void Stop();

    bool isPlaying() const { return current >= 0; }
    // The trigger of the clip playing, empty when none.
    const std::string& currentClip() const;
    // Seconds into the clip playing.
    float clipTime() const { return time; }

    void FrameUpdate() override;

    // Receives the animated colour; set by the owner (a renderer's material, a UI image).
    std::function<void(Color)> colorSink;
    // What the sink gets where a clip has no colour track, and on return to rest.
    Color restColor = Color::White();

private:
    struct Entry {
        std::string trigger;
        AnimationClip clip;
    };
    struct Pose {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };

    Transform* FindTarget(const AnimationClip& clip) const;
    void Apply(const AnimationClip& clip, Transform& target, float t) const;
    // Ends the current clip at its end pose or at rest.
    void Finish();
    void ReturnToRest(const AnimationClip& clip, Transform& target) const;

    std::vector<Entry> clips;
    int current = -1;  // index into clips; an index stays valid when AddClip adds more
    float time = 0;
    Pose rest;
};

}  // namespace engine
