// Base of every behaviour attached to a scene object. The scene calls the hooks only while the
// object is active in the hierarchy and the component is enabled:
//   Begin            once, before the component's first PhysicsStep or FrameUpdate
//   FrameUpdate      each rendered frame
//   PhysicsStep      each fixed step, before the physics world steps
//   OnActivated / OnDeactivated   when the component starts or stops running (object activation
//                    in the hierarchy or the enabled flag); the first is OnActivated
//   OnTriggerContact another collider entered one of this object's triggers, or this object's
//                    collider entered another's trigger
//   OnPhysicalContact two solid colliders started touching
//   OnQuit           the application quits (window closed, SIGTERM, --quit-after)
//   OnBackground     the application went to the background (page hidden, window minimised):
//                    frames may stop for a long while, and the player is not looking
//   DrawOverlay      the immediate-mode overlay pass, after the UI
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class Overlay;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const { return *ownerTransform; }
    Scene& scene() const { return *ownerScene; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Begin() {}
    virtual void FrameUpdate() {}
    virtual void PhysicsStep() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // Once on every component of an instance an object pool makes, before the instance is first
    // taken: room a component keeps is made here, so that taking the instance in play costs no
    // heap call.
    virtual void OnPooled() {}
    virtual void OnTriggerContact(Collider& /*other*/) {}
    virtual void OnPhysicalContact(const Collision& /*collision*/) {}
    virtual void OnQuit() {}
    virtual void OnBackground() {}
    virtual void DrawOverlay(Overlay& /*overlay*/) {}

    // Routines and delayed calls are owned by the component: they stop with it (StopAllRoutines,
    // deactivation of its object, destruction).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;
    void Invoke(float seconds, std::function<void()> call);

    // The per-step and per-frame hooks a component class defines itself, told apart at compile
    // time by the class that declares the hook T finds: the scene calls only those, so the many
    // components without them cost nothing in the step and update passes.
    enum class Hook : std::uint8_t { PhysicsStep = 1 << 0, FrameUpdate = 1 << 1 };
    template <class T>
    static constexpr std::uint8_t HooksOf() {
        using Inherited = void (Component::*)();
        constexpr bool step = !std::is_same_v<decltype(&T::PhysicsStep), Inherited>;
        constexpr bool update = !std::is_same_v<decltype(&T::FrameUpdate), Inherited>;
        return static_cast<std::uint8_t>((step ? static_cast<int>(Hook::PhysicsStep) : 0) |
                                         (update ? static_cast<int>(Hook::FrameUpdate) : 0));
    }

private:
    friend class GameObject;
    friend class Scene;
    // Delivers OnActivated/OnDeactivated when the running state differs from the last one told.
    void NotifyRunning();

    GameObject* owner = nullptr;
    // The owner's transform and scene, kept here so the hooks reach them without a call.
    Transform* ownerTransform = nullptr;
    Scene* ownerScene = nullptr;
    std::uint32_t sceneSlot = 0;  // where the scene keeps it, in creation order
    bool enabled_ = true;
    bool begun = false;
    bool toldRunning = false;
    bool beginQueued = false;  // in the scene's list of components due to begin
};

}  // namespace engine
