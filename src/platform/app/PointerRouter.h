#pragma once
// Mouse and fingers into the input model. Positions: pixels, origin bottom-left.
#include <cstdint>

#include "platform/core/Vector2.h"

namespace platform {

class PointerRouter {
public:
    // Window points to drawable pixels, and the drawable's height (to flip y).
    void SetScale(float sx, float sy, int drawableHeight);
    Vector2 FromWindow(int x, int y) const;
    Vector2 FromNormalized(float x, float y, int width) const;
    // SDL finger ids are 64-bit; the input model wants small ints. 0 is the mouse; -1 for a
    // finger beyond the slots (or unknown, without `create`).
    int FingerSlot(int64_t id, bool create);
    void Release(int slot);
    // Every pointer down is cancelled (the app goes to the background).
    void CancelAll();

    bool mouseDown = false;

private:
    static constexpr int kSlots = 9;
    int64_t fingers_[kSlots] = {};
    bool used_[kSlots] = {};
    float scaleX_ = 1, scaleY_ = 1;
    int height_ = 0;
};

}  // namespace platform
