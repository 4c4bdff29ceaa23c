#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() {
    if (owner) {
        owner->scene().routines.StopAll(this);
        owner->scene().routines.CancelInvokes(this);
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner && owner->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    NotifyRunning();
}

// Adding a component to an active object is not a transition: such a component is told at
// the start of the next frame, just before its Begin, once its owner has filled its fields.
// Routines and delayed calls stop whenever the component stops running, even when it was never
// told it runs (added this frame, stopped before the next frame start told it).
void Component::NotifyRunning() {
    const bool running = isActiveAndEnabled();
    scene().MarkRunning(*this, running);
    if (!running) {
        StopAllRoutines();
        scene().routines.CancelInvokes(this);
    }
    if (running == toldRunning) return;
    toldRunning = running;
    if (running) {
        OnActivated();
    } else {
        OnDeactivated();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Warningf("Routine not started: \"{}\" is inactive.", owner->name());
        return {};
    }
    return scene().routines.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    scene().routines.Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { scene().routines.StopAll(this); }

bool Component::IsRunning(RoutineHandle handle) const { return scene().routines.IsRunning(handle); }

void Component::Invoke(float seconds, std::function<void()> call) {
    scene().routines.Invoke(this, seconds, std::move(call));
}

}  // namespace engine
