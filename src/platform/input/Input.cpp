/*
 * Queues raw pointer events and, once per frame, turns them into the touches that gameplay reads.
 * The device-side calls only append to a queue in one shared state; Latch pumps the source, drops
 * fingers that ended last frame, applies the queue, then moves each finger on by one phase.
 * Fingers that began on the UI are reported to its target, and the rest are listed for GetTouch.
 * The getters read what the last Latch left, so their answers hold still between latches.
 */
#include "platform/input/Input.h"

#include <array>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/Screen.h"

namespace platform {
namespace {

enum class RawKind { Down, Move, Up, Cancel };

struct RawEvent {
    RawKind kind;
    int fingerId;
    Vector2 position;
};

enum class EndKind { None, Up, Cancel };

struct Finger {
    int id = 0;
    Vector2 position;  // as last shown
    Vector2 latest;    // as last reported by the device
    Vector2 delta;
    TouchPhase phase = TouchPhase::Began;
    bool beganPending = false;
    EndKind endPending = EndKind::None;
    bool uiOwned = false;
};

struct InputState {
    InputState() {
        queue.reserve(64);
        Scene::SetInputLatch(&Input::Latch);  // every scene's frame latches from now on
    }
    std::array<Finger, Input::maxTouches> fingers{};
    int fingerCount = 0;
    // Rebuilt by each Latch, because RemoveFinished shifts the fingers these indices refer to.
    std::array<int, Input::maxTouches> visible{};  // indices into fingers
    int visibleCount = 0;
    std::vector<RawEvent> queue;
    bool backPending = false;
    bool backDown = false;
    UiInputTarget* ui = nullptr;
    InputSource* source = nullptr;
};

InputState& State() {
    static InputState state;
    return state;
}

Finger* FindFinger(InputState& s, int id) {
    for (int i = 0; i < s.fingerCount; ++i)
        if (s.fingers[i].id == id) return &s.fingers[i];
    return nullptr;
}

// Packs the surviving fingers to the front in place, keeping press order. It must run before
// ConsumeEvents, so that an id whose end was shown last frame is free to be pressed again.
void RemoveFinished(InputState& s) {
    int kept = 0;
    for (int i = 0; i < s.fingerCount; ++i) {
        const Finger& f = s.fingers[i];
        if (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled) continue;
        s.fingers[kept++] = f;
    }
    s.fingerCount = kept;
}

// Applies queued events in order. A finger gets at most one press and one release per frame:
// a second press of a finger whose release is still to be shown waits for the next frame,
// and so does everything queued after it.
void ConsumeEvents(InputState& s) {
    size_t used = 0;
    for (; used < s.queue.size(); ++used) {
        const RawEvent& e = s.queue[used];
        Finger* f = FindFinger(s, e.fingerId);
        if (e.kind == RawKind::Down) {
            if (f) {
                // Down, Up, Down, Up of one finger in a single batch takes four latches: the first
                // uses two events and shows Began, the second stops here and shows Ended, the
                // third removes the finger and takes the rest as a new Began, the fourth shows
                // Ended.
                if (f->endPending != EndKind::None) break;
                f->latest = e.position;  // a repeated press without a release: a move
                continue;
            }
            if (s.fingerCount == Input::maxTouches) continue;  // more fingers than we track
            Finger& n = s.fingers[s.fingerCount++];
            n = Finger{};
            n.id = e.fingerId;
            n.position = n.latest = e.position;
            n.beganPending = true;
            continue;
        }
        // Also swallows the moves and release of a finger that was turned away when all slots were
        // full.
        if (!f || f->endPending != EndKind::None) continue;
        if (e.kind == RawKind::Move) {
            f->latest = e.position;
        } else if (e.kind == RawKind::Up) {
            f->latest = e.position;
            f->endPending = EndKind::Up;
        } else {
            // A cancel carries no real position, so `latest` keeps the last reported point.
            f->endPending = EndKind::Cancel;
        }
    }
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(used));
}

void Push(RawKind kind, int fingerId, Vector2 position) { State().queue.push_back({kind, fingerId, position}); }

}  // namespace

int Input::touchCount() { return State().visibleCount; }

Touch Input::GetTouch(int index) {
    const InputState& s = State();
    // Asking for a touch that is not there gives a cancelled one, which every reader ignores.
    if (index < 0 || index >= s.visibleCount) return Touch{0, {}, {}, TouchPhase::Canceled};
    const Finger& f = s.fingers[s.visible[index]];
    return Touch{f.id, f.position, f.delta, f.phase};
}

bool Input::BackKeyDown() { return State().backDown; }
int Input::screenWidth() { return Screen::width(); }
int Input::screenHeight() { return Screen::height(); }

void Input::Latch() {
    InputState& s = State();
    if (s.source) s.source->Pump();
    RemoveFinished(s);
    ConsumeEvents(s);

    s.visibleCount = 0;
    for (int i = 0; i < s.fingerCount; ++i) {
        Finger& f = s.fingers[i];
        // Began goes first and leaves `latest` and endPending for the next latch. Down at (100,
        // 100) and Move to (130, 100) in one batch show Began at (100, 100), then Moved with delta
        // (30, 0).
        if (f.beganPending) {
            f.beganPending = false;
            f.phase = TouchPhase::Began;
            f.delta = Vector2::zero();
            // Ownership is decided once, at the press point; sliding on or off a control later
            // does not change it.
            if (s.ui && s.ui->HitTest(f.position)) {
                f.uiOwned = true;
                s.ui->PointerDown(f.id, f.position);
            }
        } else if (f.endPending != EndKind::None) {
            f.phase = f.endPending == EndKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            f.endPending = EndKind::None;
            // The delta has to be taken before position is overwritten, or it would be zero.
            f.delta = f.latest - f.position;
            f.position = f.latest;
            if (f.uiOwned && s.ui) {
                if (f.phase == TouchPhase::Ended)
                    s.ui->PointerUp(f.id, f.position);
                else
                    s.ui->PointerCancel(f.id);
            }
        } else if (!(f.latest == f.position)) {
            f.phase = TouchPhase::Moved;
            f.delta = f.latest - f.position;
            f.position = f.latest;
            if (f.uiOwned && s.ui) s.ui->PointerMove(f.id, f.position);
        } else {
            f.phase = TouchPhase::Stationary;
            f.delta = Vector2::zero();
        }
        if (!f.uiOwned) s.visible[s.visibleCount++] = i;
    }

    // Several presses between two latches merge into one, seen for a single frame.
    s.backDown = s.backPending;
    s.backPending = false;
}

void Input::Reset() {
    InputState& s = State();
    s.fingerCount = 0;
    s.visibleCount = 0;
    s.queue.clear();
    s.backPending = false;
    s.backDown = false;
}

void Input::PointerDown(int fingerId, Vector2 position) { Push(RawKind::Down, fingerId, position); }
void Input::PointerMove(int fingerId, Vector2 position) { Push(RawKind::Move, fingerId, position); }
void Input::PointerUp(int fingerId, Vector2 position) { Push(RawKind::Up, fingerId, position); }
void Input::PointerCancel(int fingerId) { Push(RawKind::Cancel, fingerId, {}); }
void Input::BackKeyPressed() { State().backPending = true; }

// Only the pointer is stored, so the target must outlive its use here or be replaced first.
void Input::SetUiTarget(UiInputTarget* target) { State().ui = target; }
UiInputTarget* Input::uiTarget() { return State().ui; }
void Input::SetSource(InputSource* source) { State().source = source; }
InputSource* Input::source() { return State().source; }

}  // namespace platform
