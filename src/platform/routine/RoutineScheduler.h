#pragma once
// Owns the running routines and the scheduled calls of one scene; both advance in scaled
// time at frame step 5, scheduled calls first, each in start order.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/routine/Routine.h"

namespace platform {

class Component;
class Scene;

class RoutineScheduler : public SceneSystem {
public:
    static constexpr SystemSlot slot = SystemSlot::Routines;

    // The scene's scheduler, made on first use.
    static RoutineScheduler& Of(Scene& scene);

    RoutineScheduler() = default;
    ~RoutineScheduler() override;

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
    void FrameStep(const TimeState& time, float caughtUp) override;
    size_t routineCount() const { return routines_.size(); }
    size_t invokeCount() const { return invokes_.size(); }

private:
    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        const Component* ownerKey;
        const std::string* name;  // interned
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        const Component* ownerKey;
        const std::string* name;  // interned: stays put while the call runs
        double start;
        int64_t startFrame;
        double delay;
        double period;  // < 0: once
        int64_t calls = 0;
        bool cancelled = false;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static bool WaitOver(const Routine::promise_type& p, const TimeState& time);
    // The one stored copy of a name; names are the code's method and routine names, so the
    // table stops growing after their first use and later starts allocate nothing for them.
    const std::string* Intern(std::string_view name);
    void Sweep();

    std::unordered_set<std::string, NameHash, std::equal_to<>> names_;

    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    uint64_t nextId_ = 1;
    bool updating_ = false;
};

}  // namespace platform
