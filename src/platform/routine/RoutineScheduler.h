#pragma once
// Owns the running routines and the scheduled calls of one scene; both advance in scaled
// time at frame step 5, scheduled calls first, each in start order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace platform {

class Component;
struct TimeState;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, std::string_view name, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopAllRoutines();  // every routine of the scene
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount(const Component* owner) const;

    void Invoke(Component* owner, std::string_view name, float delay, float period);
    void CancelInvoke(const Component* owner, std::string_view name);
    void CancelInvoke(const Component* owner);
    bool IsInvoking(const Component* owner, std::string_view name) const;

    void Update(const TimeState& time);
    size_t routineCount() const { return routines_.size(); }
    size_t invokeCount() const { return invokes_.size(); }

private:
    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        double start;
        int64_t startFrame;
        double delay;
        double period;  // < 0: once
        int64_t calls = 0;
        bool cancelled = false;
    };
    static bool WaitOver(const Routine::promise_type& p, const TimeState& time);
    void Sweep();

    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    uint64_t nextId_ = 1;
    bool updating_ = false;
};

}  // namespace platform
