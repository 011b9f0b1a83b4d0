#include "platform/routine/Routine.h"

#include <cstdio>
#include <exception>

#include "platform/core/Scene.h"

namespace platform {

namespace {
// A routine's frame goes back to a free list of its size class when it ends, and the next
// routine of that size takes it: once a race has warmed up, starting one allocates nothing.
// Scenes run on one thread. Sanitizer builds use the heap, so that a stale frame is caught.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kPooledClasses = 16;  // frames up to 1 KiB
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* freeFrames[kPooledClasses] = {};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

std::size_t SizeClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = SizeClass(size);
    if (!kPoolFrames || cls == 0 || cls > kPooledClasses) return ::operator new(size);
    FreeFrame*& head = freeFrames[cls - 1];
    if (!head) return ::operator new(cls * kFrameGrain);
    FreeFrame* frame = head;
    head = frame->next;
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t cls = SizeClass(size);
    if (!kPoolFrames || cls == 0 || cls > kPooledClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[cls - 1];
    freeFrames[cls - 1] = f;
}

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
