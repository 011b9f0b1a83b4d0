/*
 * Turns window or normalized positions into pixels with y flipped, and maps finger ids to slots
 * numbered from 1. Both conversions use the height from the last SetScale.
 */
#include "platform/app/PointerRouter.h"

#include "platform/input/Input.h"

namespace platform {

void PointerRouter::SetScale(float sx, float sy, int drawableHeight) {
    scaleX_ = sx;
    scaleY_ = sy;
    height_ = drawableHeight;
}

Vector2 PointerRouter::FromWindow(int x, int y) const {
    // With a scale of 2 and a drawable 1000 high, window y 100 becomes 1000 - 200 = 800.
    return {static_cast<float>(x) * scaleX_, static_cast<float>(height_) - static_cast<float>(y) * scaleY_};
}

Vector2 PointerRouter::FromNormalized(float x, float y, int width) const {
    return {x * static_cast<float>(width), static_cast<float>(height_) - y * static_cast<float>(height_)};
}

int PointerRouter::FingerSlot(int64_t id, bool create) {
    // Known ids are looked up first, so a repeated id keeps its slot instead of taking a second.
    for (int i = 0; i < kSlots; ++i)
        if (used_[i] && fingers_[i] == id) return i + 1;
    if (!create) return -1;
    for (int i = 0; i < kSlots; ++i)
        if (!used_[i]) {
            used_[i] = true;
            fingers_[i] = id;
            return i + 1;
        }
    return -1;
}

void PointerRouter::Release(int slot) {
    if (slot >= 1 && slot <= kSlots) used_[slot - 1] = false;
}

void PointerRouter::CancelAll() {
    if (mouseDown) Input::PointerCancel(0);
    mouseDown = false;
    for (int i = 0; i < kSlots; ++i)
        if (used_[i]) {
            Input::PointerCancel(i + 1);
            used_[i] = false;
        }
}

}  // namespace platform
