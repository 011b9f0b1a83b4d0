#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject_->scene().Refresh(this);
}

RoutineHandle Component::StartRoutine(std::string_view name, Routine routine) {
    return RoutineScheduler::Of(scene()).Start(this, name, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) RoutineScheduler::Of(scene()).Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { RoutineScheduler::Of(scene()).StopAll(this); }

void Component::Invoke(std::string_view name, float delay) { RoutineScheduler::Of(scene()).Invoke(this, name, delay, -1.0f); }

void Component::InvokeRepeating(std::string_view name, float delay, float period) {
    RoutineScheduler::Of(scene()).Invoke(this, name, delay, period > 0.0f ? period : 1e-6f);
}

void Component::CancelInvoke(std::string_view name) { RoutineScheduler::Of(scene()).CancelInvoke(this, name); }
void Component::CancelInvoke() { RoutineScheduler::Of(scene()).CancelInvoke(this); }
bool Component::IsInvoking(std::string_view name) const { return RoutineScheduler::Of(scene()).IsInvoking(this, name); }

bool Component::CallByName(std::string_view name) {
    for (auto& [n, f] : calls_) {
        if (n == name) {
            f();
            return true;
        }
    }
    Log::Error(std::string("no method registered as \"") + std::string(name) + "\" on " + gameObject_->name);
    return false;
}

}  // namespace platform
