#pragma once
// Touches and the back key. The device layer (SDL app, a test script, the autoplay bot) pushes
// raw pointer events as they arrive; the scene latches them once per frame (frame step 2) into
// this frame's touches, so every component sees the same touches for the whole frame. The latch
// is hooked into the scenes' frame (Scene::SetInputLatch) as the input state is first made.
//
// Positions are pixels with the origin at the bottom-left of the screen and y up. A touch that
// starts on a UI control belongs to the UI: it is handed to the UI target and never appears in
// touchCount()/GetTouch for its whole life.
//
// A press and a release that arrive between the same two frames are not lost: the touch shows
// Began in one frame and Ended in the next.
#include "platform/core/Vector2.h"
#include "platform/input/Touch.h"

namespace platform {

// What the UI plugs into input (see UiSystem) so that touches starting on a control go to it.
class UiInputTarget {
public:
    virtual ~UiInputTarget() = default;
    // Does a press at this point land on the UI?
    virtual bool HitTest(Vector2 screenPoint) = 0;
    virtual void PointerDown(int fingerId, Vector2 position) = 0;
    virtual void PointerMove(int fingerId, Vector2 position) = 0;
    virtual void PointerUp(int fingerId, Vector2 position) = 0;
    virtual void PointerCancel(int fingerId) = 0;
};

// Pushes raw events just before each latch (ScriptedInput, a bot).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Pump() = 0;
};

class Input {
public:
    static constexpr int maxTouches = 10;

    // Gameplay side: this frame's touches that do not belong to the UI, in the order their
    // fingers went down.
    static int touchCount();
    static Touch GetTouch(int index);
    // The device's back key (Escape on the desktop) went down since the previous frame.
    static bool BackKeyDown();
    static int screenWidth();
    static int screenHeight();

    // Frame step 2: turns what arrived since the last frame into this frame's touches (the
    // scene calls it).
    static void Latch();
    // Forgets every finger, queued event and back key press. The UI target and source stay.
    static void Reset();

    // Device side, in arrival order, between frames.
    static void PointerDown(int fingerId, Vector2 position);
    static void PointerMove(int fingerId, Vector2 position);
    static void PointerUp(int fingerId, Vector2 position);
    static void PointerCancel(int fingerId);
    static void BackKeyPressed();

    static void SetUiTarget(UiInputTarget* target);
    static UiInputTarget* uiTarget();
    // A source pumped at the start of every latch; nullptr removes it.
    static void SetSource(InputSource* source);
    static InputSource* source();
};

}  // namespace platform
