#include "platform/routine/Routine.h"

#include <cstdio>
#include <exception>

#include "platform/core/Scene.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    std::fputs("error: exception escaped a timed routine\n", stderr);
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    const TimeState& t = Scene::Current().time();
    p.kind = Routine::WaitKind::Seconds;
    p.waitStart = t.time;
    p.waitSeconds = seconds;
    p.waitFrame = t.frameCount;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = Routine::WaitKind::NextFrame;
    p.waitFrame = Scene::Current().time().frameCount;
}

void WaitUntilTrue::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.kind = Routine::WaitKind::Until;
    p.waitFrame = Scene::Current().time().frameCount;
    p.until = std::move(predicate);
}

}  // namespace platform
