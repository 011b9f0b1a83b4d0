#pragma once
// A component that runs timed routines and scheduled calls by name; the scene's
// RoutineScheduler resumes and calls them at frame step 5. Components that wait or schedule
// derive from it instead of from Component.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace platform {

class RoutineComponent : public Component {
public:
    // Timed routines (see Routine.h); they end with this component's object.
    RoutineHandle StartRoutine(std::string_view name, Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Scheduled calls by the name of a method registered with RegisterCall.
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float period);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
};

}  // namespace platform
