/*
 * Holds a list of input events sorted by frame and replays them into Input. The builder methods
 * all insert through Add, and each Pump pushes the events that have come due, then advances the
 * frame counter.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace platform {

// The search starts at next_, so delivered events are never disturbed. An event added for a frame
// already past goes ahead of the later ones still waiting, and the next Pump delivers it.
ScriptedInput& ScriptedInput::Add(Event e) {
    // Stable insert: after every event of the same or an earlier frame.
    auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.frame,
                               [](int frame, const Event& x) { return frame < x.frame; });
    events_.insert(at, e);
    return *this;
}

ScriptedInput& ScriptedInput::Down(int frame, Vector2 p, int id) { return Add({frame, Kind::Down, id, p}); }
ScriptedInput& ScriptedInput::Move(int frame, Vector2 p, int id) { return Add({frame, Kind::Move, id, p}); }
ScriptedInput& ScriptedInput::Up(int frame, Vector2 p, int id) { return Add({frame, Kind::Up, id, p}); }
ScriptedInput& ScriptedInput::Cancel(int frame, int id) { return Add({frame, Kind::Cancel, id, {}}); }
ScriptedInput& ScriptedInput::Back(int frame) { return Add({frame, Kind::Back, 0, {}}); }

ScriptedInput& ScriptedInput::Tap(int frame, Vector2 p, int id) {
    Down(frame, p, id);
    return Up(frame + 1, p, id);
}

ScriptedInput& ScriptedInput::Drag(int frame, Vector2 from, Vector2 to, int frames, int id) {
    Down(frame, from, id);
    // At least one move keeps the division below valid. A drag at frame 5 over 4 frames presses at
    // 5, moves at 6 to 9 and releases at 10.
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; ++i) Move(frame + i, Vector2::Lerp(from, to, static_cast<float>(i) / frames), id);
    return Up(frame + frames + 1, to, id);
}

void ScriptedInput::Pump() {
    while (next_ < events_.size() && events_[next_].frame <= frame_) {
        const Event& e = events_[next_++];
        switch (e.kind) {
            case Kind::Down: Input::PointerDown(e.fingerId, e.position); break;
            case Kind::Move: Input::PointerMove(e.fingerId, e.position); break;
            case Kind::Up: Input::PointerUp(e.fingerId, e.position); break;
            case Kind::Cancel: Input::PointerCancel(e.fingerId); break;
            case Kind::Back: Input::BackKeyPressed(); break;
        }
    }
    // Counts pumps, not events, so frames without any event still pass.
    ++frame_;
}

bool ScriptedInput::finished() const { return next_ >= events_.size(); }

}  // namespace platform
