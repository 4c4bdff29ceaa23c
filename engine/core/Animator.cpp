/*
 * Plays keyframed clips on a transform, one at a time, with colour going out through a callback.
 * AddClip sorts each track's keys, which sampling and length both depend on. SetTrigger ends the
 * previous clip, records the target's pose in `rest` and shows the first pose; FrameUpdate then
 * moves `time` on and applies the sampled tracks until Finish settles the end pose. `current`,
 * `time` and `rest` describe the one clip playing, and a `current` of -1 means none.
 */
#include "engine/core/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

Vec3 Mix(Vec3 a, Vec3 b, float f) { return a + (b - a) * f; }
float Mix(float a, float b, float f) { return a + (b - a) * f; }
Color Mix(const Color& a, const Color& b, float f) { return Lerp(a, b, f); }

// Needs at least one key, in time order; Apply checks for empty tracks before calling. Times
// outside the keys hold the first or last value.
template <class T>
T Sample(const AnimationTrack<T>& track, float t) {
    const auto& keys = track.keys;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key later than t closes the segment t lies in.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const AnimationKey<T>& k) { return time < k.time; });
    // The two returns above leave t strictly between the first and last key times, so `next` is
    // neither begin nor end and a previous key exists.
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    // Keys at 0.1 and 0.3 with t = 0.15 give 0.05 / 0.2 = 0.25, which the ease then reshapes.
    const float fraction = span > 0 ? (t - prev->time) / span : 1.0f;
    return Mix(prev->value, next->value, Evaluate(track.ease, fraction));
}

template <class T>
void SortKeys(AnimationTrack<T>& track) {
    // Stable, so keys sharing a time keep the order they were given in; between other keys such a
    // pair makes a jump from the first value to the second.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey<T>& a, const AnimationKey<T>& b) { return a.time < b.time; });
}

template <class T>
float LastKeyTime(const AnimationTrack<T>& track) {
    return track.empty() ? 0.0f : track.keys.back().time;
}

}  // namespace

float AnimationClip::Length() const {
    // A duration of 0.5 with a last key at 0.8 gives 0.8; a duration of 1 holds the last values
    // for the remaining 0.2 seconds.
    return std::max({duration, LastKeyTime(position), LastKeyTime(rotation), LastKeyTime(scale),
                     LastKeyTime(color), LastKeyTime(alpha)});
}

void Animator::AddClip(std::string trigger, AnimationClip clip) {
    SortKeys(clip.position);
    SortKeys(clip.rotation);
    SortKeys(clip.scale);
    SortKeys(clip.color);
    SortKeys(clip.alpha);
    for (Entry& e : clips)
        if (e.trigger == trigger) {
            // Replaced in its slot, so `current` still points at the same trigger; if that clip is
            // playing, it goes on from the same `time` with the new keys.
            e.clip = std::move(clip);
            return;
        }
    clips.push_back({std::move(trigger), std::move(clip)});
}

bool Animator::HasClip(std::string_view trigger) const {
    return std::any_of(clips.begin(), clips.end(), [&](const Entry& e) { return e.trigger == trigger; });
}

const std::string& Animator::currentClip() const {
    static const std::string none;
    return current >= 0 ? clips[static_cast<std::size_t>(current)].trigger : none;
}

void Animator::SetTrigger(std::string_view trigger) {
    const auto it = std::find_if(clips.begin(), clips.end(), [&](const Entry& e) { return e.trigger == trigger; });
    if (it == clips.end()) {
        Log::Warningf("Animator on \"{}\": no clip for trigger \"{}\".", gameObject().name(), trigger);
        return;
    }
    // Looked up before Stop, so a trigger whose target is missing leaves the clip now playing
    // untouched.
    Transform* target = FindTarget(it->clip);
    if (!target) return;
    Stop();
    current = static_cast<int>(it - clips.begin());
    time = 0;
    // Read only after Stop has put a returnToRest clip back; otherwise restarting a relative shake
    // midway would take its offset as the new rest, and the object would drift.
    rest = {target->localPosition(), target->localRotation(), target->localScale()};
    // Shown at once, so a pop-in that starts at scale 0 never shows a frame at full size; a
    // disabled animator leaves the object alone until it runs again.
    if (!isActiveAndEnabled()) return;
    if (it->clip.Length() <= 0) {
        Finish();
    } else {
        Apply(it->clip, *target, 0);
    }
}

void Animator::Stop() {
    if (current < 0) return;
    const AnimationClip& clip = clips[static_cast<std::size_t>(current)].clip;
    if (clip.returnToRest)
        if (Transform* target = FindTarget(clip)) ReturnToRest(clip, *target);
    current = -1;
    time = 0;
}

void Animator::FrameUpdate() {
    if (current < 0) return;
    time += scene().time.deltaTime;
    const AnimationClip& clip = clips[static_cast<std::size_t>(current)].clip;
    if (time >= clip.Length()) {
        Finish();
        return;
    }
    if (Transform* target = FindTarget(clip)) {
        Apply(clip, *target, time);
    } else {
        current = -1;  // the target went away mid-clip; FindTarget has said so
    }
}

// A missing target is looked for on every frame rather than kept, so a destroyed child can
// never leave a dangling pointer behind.
Transform* Animator::FindTarget(const AnimationClip& clip) const {
    GameObject* object = &gameObject();
    std::string_view path = clip.target;
    // "Pivot/Cam" looks up "Pivot", then "Cam" under it; an empty path skips the loop and yields
    // the animator's own object.
    while (object && !path.empty()) {
        const std::size_t slash = path.find('/');
        object = object->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    if (!object) {
        Log::Warningf("Animator on \"{}\": no child \"{}\" to animate.", gameObject().name(), clip.target);
        return nullptr;
    }
    return &object->transform();
}

void Animator::Apply(const AnimationClip& clip, Transform& target, float t) const {
    if (!clip.position.empty()) {
        const Vec3 p = Sample(clip.position, t);
        target.SetLocalPosition(clip.relative ? rest.position + p : p);
    }
    if (!clip.rotation.empty()) {
        const Quat q = QuatFromEuler(Sample(clip.rotation, t));
        target.SetLocalRotation(clip.relative ? rest.rotation * q : q);
    }
    if (!clip.scale.empty()) {
        const Vec3 s = Sample(clip.scale, t);
        // A rest scale of 2 and a key of 1.5 give 3 when relative, 1.5 otherwise.
        target.SetLocalScale(clip.relative ? rest.scale * s : s);
    }
    if ((!clip.color.empty() || !clip.alpha.empty()) && colorSink) {
        // With only an alpha track, red, green and blue come from `restColor`; with both tracks,
        // the alpha track overrides the colour keys' alpha. `relative` has no effect here.
        Color c = clip.color.empty() ? restColor : Sample(clip.color, t);
        if (!clip.alpha.empty()) c.a = Sample(clip.alpha, t);
        colorSink(c);
    }
}

// Needs a current clip, since `current` is used as an index unchecked.
void Animator::Finish() {
    const AnimationClip& clip = clips[static_cast<std::size_t>(current)].clip;
    if (Transform* target = FindTarget(clip)) {
        if (clip.returnToRest) {
            ReturnToRest(clip, *target);
        } else {
            Apply(clip, *target, clip.Length());
        }
    }
    // Cleared even when the target was not found, so the clip ends and the warning is not logged
    // again each frame.
    current = -1;
    time = 0;
}

// Only what the clip animates goes back: other code may own the rest of the pose.
void Animator::ReturnToRest(const AnimationClip& clip, Transform& target) const {
    if (!clip.position.empty()) target.SetLocalPosition(rest.position);
    if (!clip.rotation.empty()) target.SetLocalRotation(rest.rotation);
    if (!clip.scale.empty()) target.SetLocalScale(rest.scale);
    if ((!clip.color.empty() || !clip.alpha.empty()) && colorSink) colorSink(restColor);
}

}  // namespace engine
