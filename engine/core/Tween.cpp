/*
 * Runs timed changes of numbers, colours and transforms, advanced once per Update. A tween object
 * moves from the spares to the running list in Add, is only marked dead when it finishes or is
 * cancelled, and returns to the spares at the start of a later Update. This delay keeps the list's
 * indices steady while callbacks add or cancel tweens. Update turns elapsed time into a fraction,
 * and Apply eases it and writes the result.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// Maps progress, held to 0 to 1, onto an eased fraction. OutBack passes its goal before settling:
// at t = 0.5, u is -0.5 and the result about 1.088, so callers must accept values above 1.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutSine: return std::sin(t * 3.14159265358979f * 0.5f);
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1;
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

// Makes the first 64 tweens up front, so starting one allocates a new Tween only once the spares
// run out.
Tweens::Tweens() {
    constexpr std::size_t kRoom = 64;
    tweens.reserve(kRoom);
    spares.reserve(kRoom);
    for (std::size_t i = 0; i < kRoom; ++i) spares.push_back(std::make_unique<Tween>());
}

// The reference stays good while the list grows, because the list holds pointers, but only until
// the tween is dropped and reset for reuse. Callers should keep a handle for anything longer.
Tween& Tweens::Add(Tween::Kind kind, GameObject* target, float duration) {
    if (spares.empty()) {
        tweens.push_back(std::make_unique<Tween>());
    } else {
        tweens.push_back(std::move(spares.back()));
        spares.pop_back();
    }
    Tween& t = *tweens.back();
    t.id = nextId++;
    // Skips 0 when the counter wraps, so no tween is given that id then.
    if (nextId == 0) nextId = 1;
    t.kind = kind;
    t.target = target;
    t.duration = std::max(0.0f, duration);
    return t;
}

Tween& Tweens::Value(GameObject* target, float from, float to, float duration) {
    Tween& t = Add(Tween::Kind::Value, target, duration);
    t.from.x = from;
    t.to.x = to;
    return t;
}

Tween& Tweens::ColorValue(GameObject* target, Color from, Color to, float duration) {
    Tween& t = Add(Tween::Kind::Color, target, duration);
    t.from = {from.r, from.g, from.b, from.a};
    t.to = {to.r, to.g, to.b, to.a};
    return t;
}

Tween& Tweens::LocalPosition(GameObject* target, Vec3 to, float duration) {
    Tween& t = Add(Tween::Kind::LocalPosition, target, duration);
    t.to = Vec4(to, 0);
    // The start is read when the tween first runs, after its delay, and not here, so moves made
    // meanwhile are taken into account.
    t.fromCurrent = true;
    return t;
}

Tween& Tweens::LocalX(GameObject* target, float to, float duration) {
    Tween& t = Add(Tween::Kind::LocalX, target, duration);
    t.to.x = to;
    t.fromCurrent = true;
    return t;
}

Tween& Tweens::Scale(GameObject* target, Vec3 to, float duration) {
    Tween& t = Add(Tween::Kind::Scale, target, duration);
    t.to = Vec4(to, 0);
    t.fromCurrent = true;
    return t;
}

// Cancelling leaves the value where it is and does not call onComplete.
void Tweens::Cancel(TweenHandle handle) {
    for (auto& t : tweens)
        if (t->id == handle.id) t->dead = anyDead = true;
}

// A null target matches the tweens that were started without one.
void Tweens::Cancel(const GameObject* target) {
    for (auto& t : tweens)
        if (t->target == target) t->dead = anyDead = true;
}

void Tweens::CancelAll() {
    for (auto& t : tweens) t->dead = anyDead = true;
}

// Tweens still waiting out their delay count; cancelled ones stop counting at once, though they
// remain in the list until the next Update.
bool Tweens::IsTweening(const GameObject* target) const {
    return std::any_of(tweens.begin(), tweens.end(), [&](const auto& t) { return !t->dead && t->target == target; });
}

bool Tweens::IsRunning(TweenHandle handle) const {
    return std::any_of(tweens.begin(), tweens.end(), [&](const auto& t) { return !t->dead && t->id == handle.id; });
}

std::size_t Tweens::Count() const {
    return static_cast<std::size_t>(std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t->dead; }));
}

void Tweens::Apply(Tween& t, float fraction) {
    const float e = Evaluate(t.ease, fraction);
    const Vec4 v = t.from + (t.to - t.from) * e;
    // Without a target nothing is moved, but the callbacks below still run.
    Transform* tr = t.target ? &t.target->transform() : nullptr;
    switch (t.kind) {
        case Tween::Kind::Value:
            if (t.onUpdateValue) t.onUpdateValue(v.x);
            break;
        case Tween::Kind::Color:
            if (t.onUpdateColor) t.onUpdateColor(Color(v.x, v.y, v.z, v.w));
            break;
        case Tween::Kind::LocalPosition:
            if (tr) tr->SetLocalPosition(Vec3(v));
            // Position and scale have no single number to report, so the callback gets the eased
            // fraction; LocalX passes the x itself.
            if (t.onUpdateValue) t.onUpdateValue(e);
            break;
        case Tween::Kind::LocalX:
            if (tr) {
                // Reads the position afresh each time, so y and z stay free for others to change
                // while x is tweened.
                Vec3 p = tr->localPosition();
                p.x = v.x;
                tr->SetLocalPosition(p);
            }
            if (t.onUpdateValue) t.onUpdateValue(v.x);
            break;
        case Tween::Kind::Scale:
            if (tr) tr->SetLocalScale(Vec3(v));
            if (t.onUpdateValue) t.onUpdateValue(e);
            break;
    }
}

// A spare keeps nothing its callbacks captured; assigning a fresh tween resets every field.
void Tweens::DropDead() {
    if (!anyDead) return;
    anyDead = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        if (tweens[i]->dead) {
            *tweens[i] = Tween();
            spares.push_back(std::move(tweens[i]));
        } else {
            // Slides the living ones forward in their order: with A and C dead, A B C D becomes B
            // D, and the resize below removes the emptied tail.
            tweens[kept++] = std::move(tweens[i]);
        }
    }
    tweens.resize(kept);
}

void Tweens::Update(float deltaTime) {
    // Dead tweens are dropped before the pass, never during it, so callbacks may add or cancel.
    DropDead();
    const std::size_t count = tweens.size();  // tweens added by callbacks start next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Stays valid even if a callback adds tweens and the list reallocates, since the object
        // itself does not move.
        Tween& t = *tweens[i];
        if (t.dead) continue;
        float dt = deltaTime;
        if (t.delay > 0) {
            t.delay -= dt;
            if (t.delay > 0) continue;
            // The time left over after the delay counts towards the tween: a delay of 0.05 in a
            // frame of 0.08 leaves dt at 0.03.
            dt = -t.delay;
            t.delay = 0;
        }
        if (!t.started) {
            t.started = true;
            if (t.fromCurrent && t.target) {
                Transform& tr = t.target->transform();
                switch (t.kind) {
                    case Tween::Kind::LocalPosition: t.from = Vec4(tr.localPosition(), 0); break;
                    case Tween::Kind::LocalX: t.from.x = tr.localPosition().x; break;
                    case Tween::Kind::Scale: t.from = Vec4(tr.localScale(), 0); break;
                    default: break;
                }
            }
        }
        t.elapsed += dt;
        const bool finished = t.elapsed >= t.duration;
        // A zero duration goes straight to the end instead of dividing by zero. Overshoot in time
        // does no harm, as Evaluate clamps the fraction.
        Apply(t, t.duration > 0 ? t.elapsed / t.duration : 1.0f);
        // The update callback may have cancelled this very tween, and then onComplete must not
        // follow.
        if (finished && !t.dead) {
            // Marked before onComplete runs, so a callback that asks IsTweening or starts a
            // successor no longer finds this one running.
            t.dead = anyDead = true;
            if (t.onComplete) {
                // Moved into a local, so what the callback captured is released as soon as it
                // returns.
                auto complete = std::move(t.onComplete);
                complete();
            }
        }
    }
}

}  // namespace engine
