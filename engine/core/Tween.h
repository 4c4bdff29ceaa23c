// Tweens: a number, a colour, a local position, a local x or a scale animated over a duration.
// Each tween has a target scene object so the tweens of one object can be cancelled together.
// Tweens advance with scaled game time at step 4 of the frame, after routines; cancelling
// never runs a completion callback.
//
//   scene.tweens.LocalPosition(box, {0, 1, 0}, 0.2f).SetEase(Ease::OutBack).OnComplete([] {...});
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Ease : std::uint8_t { Linear = 0, OutSine = 1, OutBack = 2 };

// The eased fraction for t in [0, 1].
float Evaluate(Ease ease, float t);

struct TweenHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Tween {
public:
    enum class Kind : std::uint8_t { Value = 0, Color = 1, LocalPosition = 2, LocalX = 3, Scale = 4 };

    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    Tween& OnUpdate(std::function<void(float)> f) {
        onUpdateValue = std::move(f);
        return *this;
    }
    Tween& OnUpdateColor(std::function<void(Color)> f) {
        onUpdateColor = std::move(f);
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete = std::move(f);
        return *this;
    }
    TweenHandle handle() const { return {id}; }

private:
    friend class Tweens;

    std::uint32_t id = 0;
    Kind kind = Kind::Value;
    Ease ease = Ease::Linear;
    GameObject* target = nullptr;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    bool started = false;
    bool dead = false;
    bool fromCurrent = false;  // transform tweens start where the object is when they begin
    Vec4 from{0}, to{0};
    std::function<void(float)> onUpdateValue;
    std::function<void(Color)> onUpdateColor;
    std::function<void()> onComplete;
};

class Tweens {
public:
    // Makes room for the tweens a game runs at once, so the first busy moment allocates nothing.
    Tweens();

    // The returned reference is for chaining set-up calls; it is not kept.
    Tween& Value(GameObject* target, float from, float to, float duration);
    Tween& ColorValue(GameObject* target, Color from, Color to, float duration);
    Tween& LocalPosition(GameObject* target, Vec3 to, float duration);
    Tween& LocalX(GameObject* target, float to, float duration);
    Tween& Scale(GameObject* target, Vec3 to, float duration);

    void Cancel(TweenHandle handle);
    void Cancel(const GameObject* target);
    void CancelAll();
    bool IsTweening(const GameObject* target) const;
    bool IsRunning(TweenHandle handle) const;
    std::size_t Count() const;

    void Update(float deltaTime);

private:
    Tween& Add(Tween::Kind kind, GameObject* target, float duration);
    void Apply(Tween& t, float fraction);
    // Moves the dead tweens to the spares, keeping the order of the rest.
    void DropDead();

    // Each tween lives in a heap cell of its own, so references stay valid while callbacks add
    // tweens; finished cells are kept as spares, so a tween started while playing allocates
    // nothing once as many have run at once before.
    std::vector<std::unique_ptr<Tween>> tweens;  // in the order they were added
    std::vector<std::unique_ptr<Tween>> spares;
    std::uint32_t nextId = 1;
    bool anyDead = false;  // some tween died since the last drop: most frames none does
};

}  // namespace engine
