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

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Preferences.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {

// Implemented by the physics module; the scene tells it when to step, and the object pool
// tells it of each instance it makes.
class PhysicsSimulation {
public:
    virtual ~PhysicsSimulation() = default;
    virtual void Step(float fixedDeltaTime) = 0;
    // A new instance waiting out of play: what its components will need in play may be made
    // now, so taking it from its pool while playing costs the simulation no allocation.
    virtual void Prepare(GameObject& /*instance*/) {}
};

// Implemented by the platform (nothing when there is no device): a vibration pattern, the
// lengths in milliseconds of vibrations and the pauses between them, alternating and starting
// with a vibration: {15} is one short pulse, {40, 60, 40} two pulses 60 ms apart. A new
// pattern replaces what is left of the one before.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Vibrate(std::span<const int> pattern) = 0;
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
                if (auto* t = FastCast<T>(c)) return t;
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
    // Calls OnBackground of every running component; the platform calls it as soon as it learns
    // the application left the foreground, before any further frame.
    void GoToBackground();

    // Calls f(component) for every component that is running now and has had Begin, in
    // creation order. One switched on by an earlier hook of this pass waits for the next frame
    // start, so it never gets a PhysicsStep or FrameUpdate before its Begin.
    template <class F>
    void ForEachRunning(F&& f) {
        ForEachMarked(kRunningMark | kBegunMark, f);
    }

    void SetPhysics(PhysicsSimulation* simulation) { physics = simulation; }
    PhysicsSimulation* physicsSimulation() const { return physics; }
    void SetHaptics(Haptics* h) { haptics_ = h; }
    void Vibrate(std::span<const int> pattern) {
        if (haptics_) haptics_->Vibrate(pattern);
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
    // What the scene keeps of each component beside the list, so its passes read the marks
    // and not the components: it runs now, it has begun, it has each of the two hooks.
    static constexpr std::uint8_t kRunningMark = 1 << 0;
    static constexpr std::uint8_t kBegunMark = 1 << 1;
    static constexpr int kHookShift = 2;  // Component::Hook bits, moved up past the two above

    // Calls f for every component with all of `wanted`. The marks follow every change at once
    // (enabling, activation, Begin, destruction), also mid-pass, so they are the state itself.
    // Eight marks are read as one word first: most components are pooled and out of sight, so
    // most words hold none that is wanted. A call may add components (and move the marks), so
    // the list is read anew after each.
    template <class F>
    void ForEachMarked(std::uint8_t wanted, F& f) {
        constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
        const std::uint64_t all = kEachByte * wanted;
        const std::size_t n = components.size();
        std::size_t i = 0;
        while (i < n) {
            if (i + 8 <= n) {
                std::uint64_t word;
                std::memcpy(&word, marks.data() + i, sizeof word);
                // A byte of x is zero where a mark has every wanted bit.
                const std::uint64_t x = (word & all) ^ all;
                if (((x - kEachByte) & ~x & (kEachByte << 7)) == 0) {
                    i += 8;
                    continue;
                }
            }
            for (const std::size_t end = std::min(i + 8, n); i < end; ++i)
                if ((marks[i] & wanted) == wanted) f(*components[i]);
        }
    }
    static std::uint8_t HookMark(Component::Hook hook) {
        return static_cast<std::uint8_t>(static_cast<int>(hook) << kHookShift);
    }

    // The components of one hook pass, kept as they start and stop running (the marks say when),
    // in creation order, so a pass visits only those. A call may switch others on or off, also
    // further on in the list; only then is the next one looked up anew (the first member created
    // after the one just called), otherwise it is simply the next in the list.
    struct HookList {
        std::uint8_t wanted;  // the marks a member has all of
        std::vector<Component*> members;
        std::uint64_t changes = 0;  // members added or taken out so far
    };
    template <class F>
    static void ForEachIn(const HookList& list, F& f) {
        std::size_t at = 0;
        while (at < list.members.size()) {
            Component& c = *list.members[at];
            const std::uint32_t next = c.sceneSlot + 1;  // read first: the call may destroy c
            const std::uint64_t changes = list.changes;
            f(c);
            if (list.changes == changes) {
                ++at;
                continue;
            }
            at = static_cast<std::size_t>(
                std::lower_bound(list.members.begin(), list.members.end(), next,
                                 [](const Component* m, std::uint32_t slot) { return m->sceneSlot < slot; }) -
                list.members.begin());
        }
    }
    // Called with a component's marks before and after a change, while its slot is still its own.
    void FollowMarks(Component* c, std::uint8_t before, std::uint8_t after);

    void Register(Component* c, std::uint8_t hooks);
    void Unregister(Component* c);
    // Told by the component whenever it may have started or stopped running.
    void MarkRunning(const Component& c, bool running);
    void BeginNewComponents();
    void QueueBegin(Component* c);

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;  // creation order; destroyed ones are null until compacted
    std::vector<std::uint8_t> marks;  // one per entry of components
    HookList stepping{static_cast<std::uint8_t>(kRunningMark | kBegunMark | HookMark(Component::Hook::PhysicsStep)), {}};
    HookList updating{static_cast<std::uint8_t>(kRunningMark | kBegunMark | HookMark(Component::Hook::FrameUpdate)), {}};
    std::vector<Component*> dueBegin;   // not begun, may start at the next pass; any order
    std::vector<Component*> beginning;  // the pass under way, by creation order; destroyed ones null
    std::vector<Transform*> activationWalk;  // the children GameObject's activation walks visit
    bool hasNullComponents = false;
    double accumulator = 0;
    PhysicsSimulation* physics = nullptr;
    Haptics* haptics_ = nullptr;
    bool quit_ = false;
};

}  // namespace engine
