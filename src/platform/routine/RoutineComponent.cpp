/*
 * Passes each call on to the RoutineScheduler of the component's scene, naming the component as
 * owner so that its routines and scheduled calls can be found again.
 */
#include "platform/routine/RoutineComponent.h"

#include "platform/routine/RoutineScheduler.h"

namespace platform {

RoutineHandle RoutineComponent::StartRoutine(std::string_view name, Routine routine) {
    return RoutineScheduler::Of(scene()).Start(this, name, std::move(routine));
}

// Clears the caller's handle as well, so a second stop through the same variable does nothing.
void RoutineComponent::StopRoutine(RoutineHandle& handle) {
    if (handle) RoutineScheduler::Of(scene()).Stop(handle);
    handle = {};
}

void RoutineComponent::StopAllRoutines() { RoutineScheduler::Of(scene()).StopAll(this); }

// The negative period marks a call made once.
void RoutineComponent::Invoke(std::string_view name, float delay) {
    RoutineScheduler::Of(scene()).Invoke(this, name, delay, -1.0f);
}

// A period of zero or less becomes a tiny positive one, since a negative period would mean a
// single call.
void RoutineComponent::InvokeRepeating(std::string_view name, float delay, float period) {
    RoutineScheduler::Of(scene()).Invoke(this, name, delay, period > 0.0f ? period : 1e-6f);
}

void RoutineComponent::CancelInvoke(std::string_view name) { RoutineScheduler::Of(scene()).CancelInvoke(this, name); }
void RoutineComponent::CancelInvoke() { RoutineScheduler::Of(scene()).CancelInvoke(this); }

bool RoutineComponent::IsInvoking(std::string_view name) const {
    return RoutineScheduler::Of(scene()).IsInvoking(this, name);
}

}  // namespace platform
