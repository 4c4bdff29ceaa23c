/*
 * Runs coroutines that wait in game time and recycles their frames. Start takes over the coroutine
 * handle, gives it a slot and resumes it at once; each awaiter then writes its wake condition into
 * the promise, where Update tests it on later passes. Stopping and cancelling only mark entries,
 * and Compact erases them at the end of Update, so indexes stay valid during the loops.
 */
#include "engine/core/Routine.h"

#include <algorithm>

namespace engine {
namespace {

// Free coroutine frames by size class (64-byte steps up to 8 KiB), each class a list threaded
// through the frames themselves. Larger frames go to the heap every time. One thread only.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 128;

struct FreeFrame {
    FreeFrame* next;
};

FreeFrame* freeFrames[kFrameClasses] = {};

// Rounds up to whole steps: 200 bytes gives class 4, a 256-byte block. The largest pooled class is
// 127, or 8128 bytes.
std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* frame = freeFrames[c]) {
        freeFrames[c] = frame->next;
        return frame;
    }
    // Allocates the full class size, not `size`, because the block may later serve a larger frame
    // of the same class.
    return ::operator new(c * kFrameStep);
}

// The frame goes back to its class, to serve the next routine of that size.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = freeFrames[c];
    freeFrames[c] = free;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Seconds;
    p.wakeTime = (p.scheduler ? p.scheduler->gameTime() : 0) + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Frame;
    p.wakeFrame = (p.scheduler ? p.scheduler->frame() : 0) + 1;
}

Scheduler::~Scheduler() {
    for (Slot& s : slots)
        if (s.handle) s.handle.destroy();
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Must be set before the first resume: the awaiters read the clock through it and would
    // otherwise count from 0.
    h.promise().scheduler = this;
    const std::uint32_t id = nextId++;
    // Id 0 means an empty handle, so the counter skips it when it wraps.
    if (nextId == 0) nextId = 1;
    slots.push_back({h, owner, id, false});
    // The routine may finish in here, in which case the returned handle is already stale.
    ResumeSlot(slots.size() - 1);
    return {id};
}

// Runs the routine to its next wait; a routine that finished, or was stopped while it ran, is
// destroyed here, after it has suspended.
void Scheduler::ResumeSlot(std::size_t index) {
    const std::uint32_t id = slots[index].id;
    Routine::Handle h = slots[index].handle;
    resumeStack.push_back(id);
    h.resume();
    resumeStack.pop_back();
    // Resuming may have started routines, which can move the slot.
    auto it = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.id == id; });
    if (it == slots.end()) return;
    if (it->stopped || h.done()) {
        h.destroy();
        it->handle = {};
        it->stopped = true;
    }
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (Slot& s : slots) {
        if (s.id != handle.id || s.stopped) continue;
        s.stopped = true;
        // A coroutine must not be destroyed while it executes, so one on the resume stack is only
        // marked and ResumeSlot destroys it once it has suspended.
        if (!IsOnResumeStack(s.id)) {
            s.handle.destroy();
            s.handle = {};
        }
        return;
    }
}

void Scheduler::StopAll(const Component* owner) {
    for (Slot& s : slots)
        if (s.owner == owner && !s.stopped) Stop({s.id});
}

bool Scheduler::IsOnResumeStack(std::uint32_t id) const {
    return std::find(resumeStack.begin(), resumeStack.end(), id) != resumeStack.end();
}

// A routine that stopped itself counts as not running even while it runs on to its next wait.
bool Scheduler::IsRunning(RoutineHandle handle) const {
    return handle && std::any_of(slots.begin(), slots.end(),
                                 [&](const Slot& s) { return s.id == handle.id && !s.stopped; });
}

std::size_t Scheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.stopped; }));
}

void Scheduler::Invoke(Component* owner, float seconds, std::function<void()> call) {
    delayed.push_back({owner, gameTime_ + seconds, std::move(call)});
}

void Scheduler::CancelInvokes(const Component* owner) {
    for (Delayed& d : delayed)
        if (d.owner == owner) d.call = nullptr;
}

void Scheduler::Update() {
    // Routines started during this pass wait for a later frame: only the first `count` run.
    const std::size_t count = slots.size();
    for (std::size_t i = 0; i < count && i < slots.size(); ++i) {
        Slot& s = slots[i];
        if (s.stopped) continue;
        auto& p = s.handle.promise();
        // WaitSeconds(0.5f) at game time 2.0 is due in the first pass at 2.5 or later. A wait of
        // None here means the routine suspended on some other awaiter, so it resumes on the next
        // pass.
        const bool due = (p.wait == Routine::Wait::Seconds && gameTime_ >= p.wakeTime) ||
                         (p.wait == Routine::Wait::Frame && frame_ >= p.wakeFrame) ||
                         p.wait == Routine::Wait::None;
        if (due) {
            // Cleared before resuming, since the routine records its next wait during the resume.
            p.wait = Routine::Wait::None;
            ResumeSlot(i);
        }
    }
    // Counted after the routines ran, so a zero-second Invoke made by one of them still runs in
    // this pass, while one made by a delayed call waits for the next.
    const std::size_t delayedCount = delayed.size();
    for (std::size_t i = 0; i < delayedCount && i < delayed.size(); ++i) {
        if (!delayed[i].call || delayed[i].dueTime > gameTime_) continue;
        // Moved out first because the call may itself use Invoke and reallocate the vector.
        auto call = std::move(delayed[i].call);
        delayed[i].call = nullptr;
        call();
    }
    Compact();
}

void Scheduler::Compact() {
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return s.stopped && !s.handle; }),
                slots.end());
    delayed.erase(std::remove_if(delayed.begin(), delayed.end(), [](const Delayed& d) { return !d.call; }),
                  delayed.end());
}

}  // namespace engine
