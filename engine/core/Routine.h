// Timed routines: C++20 coroutines that a component starts and that wait in game time.
//
//   engine::Routine Blink() {
//       co_await engine::WaitSeconds(0.5f);   // game time: stands still while paused
//       co_await engine::NextFrame();
//   }
//   StartRoutine(Blink());
//
// A routine runs synchronously up to its first wait when started. Waits end at step 4 of a
// frame (after FrameUpdate). Stopping a routine destroys its frame at once; a routine that
// stops itself runs on to its next wait and is destroyed there without resuming again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class Scheduler;

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class Wait : std::uint8_t { None = 0, Seconds = 1, Frame = 2 };

    struct promise_type {
        Wait wait = Wait::None;
        double wakeTime = 0;      // game time at which a Seconds wait ends
        std::uint64_t wakeFrame = 0;  // frame at which a Frame wait ends
        Scheduler* scheduler = nullptr;

        // Frames come from a store that keeps them for reuse (Routine.cpp): starting a routine
        // while playing allocates nothing once one of its size has run before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle{};
};

// Identifies one started routine; empty when it holds none. Stale handles are harmless.
struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Runs the routines and delayed calls of one scene.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    // Calls `call` once `seconds` of game time have passed (at step 4 of that frame).
    void Invoke(Component* owner, float seconds, std::function<void()> call);
    void CancelInvokes(const Component* owner);

    // The clock that waits started now count from; the scene sets it at the start of a frame.
    void SetClock(double gameTime, std::uint64_t frame) {
        gameTime_ = gameTime;
        frame_ = frame;
    }
    // Resumes every routine whose wait is over and runs due delayed calls.
    void Update();

    double gameTime() const { return gameTime_; }
    std::uint64_t frame() const { return frame_; }
    std::size_t RunningCount() const;

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner;
        std::uint32_t id;
        bool stopped;
    };
    struct Delayed {
        Component* owner;
        double dueTime;
        std::function<void()> call;
    };

    void ResumeSlot(std::size_t index);
    void Compact();

    std::vector<Slot> slots;
    std::vector<Delayed> delayed;
    std::uint32_t nextId = 1;
    bool IsOnResumeStack(std::uint32_t id) const;

    std::vector<std::uint32_t> resumeStack;  // routines being resumed, innermost last
    double gameTime_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
