// The one scene of a running program: its objects and the runtime services the components
// reach through it (time, input, display, routines, tweens, pools, preferences), and the frame
// loop that calls the component hooks in a fixed order:
//   1. the platform has already filled `input` for this frame
//   2. fixed steps while a whole step of game time is due: PhysicsStep of every running
//      component, then the physics simulation (transform sync, step, contact delivery)
//   3. FrameUpdate of every running component
//   4. routines and delayed calls whose waits are over, then tweens by the scaled frame time
// Rendering (5) and pacing (6) belong to the platform loop that calls Frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Preferences.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {

// Implemented by the physics module; the scene only tells it when to step.
class PhysicsSimulation {
public:
    virtual ~PhysicsSimulation() = default;
    virtual void Step(float fixedDeltaTime) = 0;
};

// Implemented by the platform: a vibration of a number of milliseconds (nothing when no device).
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroys the object, its children and their components at once.
    void Destroy(GameObject& object);
    GameObject* Find(std::string_view name) const;

    template <class T>
    T* FindComponent() const {
        for (Component* c : components)
            if (c)
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // Calls f(object) for every object, active or not, in creation order. For inspection (tests,
    // soak checks): f must not create or destroy objects.
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& o : objects) f(static_cast<const GameObject&>(*o));
    }

    // Runs steps 2 to 4 of one frame for `unscaledDeltaTime` seconds of real (or simulated) time.
    void Frame(float unscaledDeltaTime);
    // Runs exactly one fixed step now (tests, tools).
    void FixedStep();
    // Calls OnQuit of every running component, once.
    void Quit();
    bool quitting() const { return quit_; }

    // Calls f(component) for every component that is running now and has had Begin, in
    // creation order. One switched on by an earlier hook of this pass waits for the next frame
    // start, so it never gets a PhysicsStep or FrameUpdate before its Begin.
    template <class F>
    void ForEachRunning(F&& f) {
        // The marks pass over the many pooled components waiting out of sight without reading
        // them; the component's own state still decides, as a hook may change it mid-pass.
        const std::size_t n = components.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!runningMarks[i]) continue;
            Component* c = components[i];
            if (c && c->begun && c->isActiveAndEnabled()) f(*c);
        }
    }

    void SetPhysics(PhysicsSimulation* simulation) { physics = simulation; }
    PhysicsSimulation* physicsSimulation() const { return physics; }
    void SetHaptics(Haptics* h) { haptics_ = h; }
    void Vibrate(int milliseconds) {
        if (haptics_) haptics_->Vibrate(milliseconds);
    }

    Time time;
    Input input;
    Display display;
    Scheduler routines;
    Tweens tweens;
    ObjectPool pool;
    Preferences preferences;

private:
    friend class GameObject;
    friend class Component;
    void Register(Component* c);
    void Unregister(Component* c);
    // Told by the component whenever it may have started or stopped running.
    void MarkRunning(const Component& c, bool running);
    void BeginNewComponents();

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;  // creation order; destroyed ones are null until compacted
    std::vector<std::uint8_t> runningMarks;  // one per entry of components: it runs now
    std::vector<Component*> awaitingBegin;  // registered, not begun yet; creation order
    bool hasNullComponents = false;
    bool beginDue = false;  // a component waiting for its Begin may run now
    double accumulator = 0;
    PhysicsSimulation* physics = nullptr;
    Haptics* haptics_ = nullptr;
    bool quit_ = false;
};

}  // namespace engine
