#pragma once
// A script of raw input events by frame, for tests and bots. Installed with Input::SetSource,
// it delivers the events of frame N at the N-th latch after it was installed (counting from 0).
#include <cstdint>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/input/Input.h"

namespace platform {

class ScriptedInput : public InputSource {
public:
    ScriptedInput& Down(int frame, Vector2 position, int fingerId = 0);
    ScriptedInput& Move(int frame, Vector2 position, int fingerId = 0);
    ScriptedInput& Up(int frame, Vector2 position, int fingerId = 0);
    ScriptedInput& Cancel(int frame, int fingerId = 0);
    ScriptedInput& Back(int frame);
    // Down at `frame`, up at the next frame, same place.
    ScriptedInput& Tap(int frame, Vector2 position, int fingerId = 0);
    // Down at `frame` on `from`, one move per frame reaching `to` after `frames` frames, up one
    // frame later.
    ScriptedInput& Drag(int frame, Vector2 from, Vector2 to, int frames, int fingerId = 0);

    void Pump() override;
    int frame() const { return frame_; }
    bool finished() const;

private:
    enum class Kind { Down, Move, Up, Cancel, Back };
    struct Event {
        int frame;
        Kind kind;
        int fingerId;
        Vector2 position;
    };
    ScriptedInput& Add(Event e);

    std::vector<Event> events_;  // kept sorted by frame, insertion order within a frame
    size_t next_ = 0;
    int frame_ = 0;
};

}  // namespace platform
