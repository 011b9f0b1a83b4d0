#pragma once
// A sprite on a quad in the world: facing the camera (flags, crown, emoji bubble) or lying
// in the object's own plane (blob shadows, markers).
#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/visual/Registered.h"
#include "platform/visual/Sprite.h"

namespace platform {

class SpriteRenderer : public Registered<SpriteRenderer> {
public:
    SpritePtr sprite;
    Color color = Color::white();
    Vector2 size{1, 1};  // metres
    bool faceCamera = true;
    int sortingOrder = 0;
    // Set by the renderer each frame for the parts of a WorldLabel group.
    uint32_t labelStamp = 0;
    uint16_t labelSlot = 0;
};

}  // namespace platform
