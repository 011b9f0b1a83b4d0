/*
 * Keeps suspended coroutine frames and calls by name in two vectors, and on each FrameStep runs
 * those whose time has come. A routine reaches Start already suspended at a wait, which its
 * awaitable has described in the promise for WaitOver to read. The code that Update runs may
 * start, stop, schedule or cancel, so during the pass entries are only appended or flagged, and
 * Sweep erases the finished ones at the end.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
// Float delays such as 0.2f sit a hair above their decimal value; frame sums sit a hair
// below. A wait is over when it is within this of its length.
constexpr double kTimeSlack = 1e-5;
}  // namespace

// Start took these frames from their Routine objects, so nothing else would destroy them.
RoutineScheduler::~RoutineScheduler() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
}

RoutineScheduler& RoutineScheduler::Of(Scene& scene) { return scene.System<RoutineScheduler>(); }

void RoutineScheduler::FrameStep(const TimeState& time, float /*caughtUp*/) { Update(time); }

RoutineHandle RoutineScheduler::Start(Component* owner, std::string_view name, Routine routine) {
    if (routine.done()) return {};  // finished before its first wait
    // Release moves ownership of the frame into the entry. The raw ownerKey serves only for
    // comparison, while the Ref tells whether the owner still exists.
    RoutineEntry e{nextId_++, Ref<Component>(owner), owner, Intern(name), routine.Release()};
    routines_.push_back(std::move(e));
    return RoutineHandle{routines_.back().id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r.id != handle.id) continue;
        r.stopped = true;
        // A coroutine may stop itself, and a frame must not be destroyed while it executes. Then
        // only the flag is set, and Update destroys the frame once resume returns.
        if (!r.running && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
        return;
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& r : routines_) {
        if (r.ownerKey != owner || r.stopped) continue;
        Stop(RoutineHandle{r.id});
    }
}

void RoutineScheduler::StopAllRoutines() {
    for (auto& r : routines_) Stop(RoutineHandle{r.id});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& r : routines_)
        if (r.id == handle.id) return !r.stopped && r.handle && !r.handle.done() && r.owner;
    return false;
}

int RoutineScheduler::RunningCount(const Component* owner) const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [&](auto& r) {
        return r.ownerKey == owner && !r.stopped && r.handle && !r.handle.done();
    }));
}

void RoutineScheduler::Invoke(Component* owner, std::string_view name, float delay, float period) {
    const TimeState& t = Scene::Current().time();
    // A negative delay counts as zero, and the stored frame number keeps even a zero delay from
    // running in the current frame.
    invokes_.push_back({Ref<Component>(owner), owner, Intern(name), t.time, t.frameCount,
                        static_cast<double>(std::max(delay, 0.0f)), static_cast<double>(period)});
}

void RoutineScheduler::CancelInvoke(const Component* owner, std::string_view name) {
    for (auto& i : invokes_)
        if (i.ownerKey == owner && *i.name == name) i.cancelled = true;
}

void RoutineScheduler::CancelInvoke(const Component* owner) {
    for (auto& i : invokes_)
        if (i.ownerKey == owner) i.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view name) const {
    for (auto& i : invokes_)
        if (i.ownerKey == owner && *i.name == name && !i.cancelled && i.owner) return true;
    return false;
}

const std::string* RoutineScheduler::Intern(std::string_view name) {
    // Elements of an unordered_set keep their address through a rehash and no name is erased, so
    // entries can hold the pointer.
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.emplace(name).first;
    return &*it;
}

bool RoutineScheduler::WaitOver(const Routine::promise_type& p, const TimeState& time) {
    if (time.frameCount <= p.waitFrame) return false;  // nothing ends in the frame it began
    switch (p.kind) {
        // Wait(0.2f) stores about 0.200000003, so frames summing to 0.1999999 would miss it
        // without the slack; the threshold is about 0.19999.
        case Routine::WaitKind::Seconds: return time.time - p.waitStart >= p.waitSeconds - kTimeSlack;
        case Routine::WaitKind::NextFrame: return true;
        case Routine::WaitKind::Until: return !p.until || p.until();
        case Routine::WaitKind::None: return true;
    }
    return true;
}

void RoutineScheduler::Update(const TimeState& time) {
    updating_ = true;
    // Scheduled calls first; calls scheduled now wait for a later frame.
    size_t invokeCount = invokes_.size();
    for (size_t i = 0; i < invokeCount; ++i) {
        if (invokes_[i].cancelled) continue;
        if (!invokes_[i].owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time.frameCount <= invokes_[i].startFrame) continue;
        // Counting from the start keeps late frames from shifting later calls: start 10, delay 1
        // and period 0.5 give 11, 11.5, 12. After a long frame, missed calls are made up one per
        // Update.
        double due = invokes_[i].start + invokes_[i].delay +
                     (invokes_[i].period > 0 ? invokes_[i].period * static_cast<double>(invokes_[i].calls) : 0.0);
        if (time.time < due - kTimeSlack) continue;
        ++invokes_[i].calls;
        // Marked before the call, because the call may schedule others and move the entry, and
        // IsInvoking already answers false inside it.
        if (invokes_[i].period < 0) invokes_[i].cancelled = true;
        Component* owner = invokes_[i].owner.get();
        const std::string* name = invokes_[i].name;  // the entry may move while the call runs
        owner->CallByName(*name);
    }

    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped || !routines_[i].handle) continue;
        if (!routines_[i].owner) {
            routines_[i].stopped = true;
            routines_[i].handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        if (!WaitOver(h.promise(), time)) continue;
        // Cleared before resuming, since the routine's next wait writes these same fields during
        // resume.
        h.promise().kind = Routine::WaitKind::None;
        h.promise().until = nullptr;
        routines_[i].running = true;
        h.resume();
        // Routines started meanwhile were appended (nothing is removed before Sweep), so the
        // entry keeps its index even if the vector moved.
        RoutineEntry* it = &routines_[i];
        it->running = false;
        // A finished routine stays suspended at its final point, so its frame must be destroyed
        // here.
        if (it->stopped || h.done()) {
            h.destroy();
            it->handle = {};
            it->stopped = true;
        }
    }
    updating_ = false;
    Sweep();
}

void RoutineScheduler::Sweep() {
    // An entry goes only once its frame has been destroyed.
    std::erase_if(routines_, [](auto& r) { return r.stopped && !r.handle; });
    std::erase_if(invokes_, [](auto& i) { return i.cancelled; });
}

}  // namespace platform
