#pragma once
// A ribbon left behind a moving object (speed and pushed trails).
#include "platform/core/Color.h"
#include "platform/visual/Registered.h"

namespace platform {

class TrailRenderer : public Registered<TrailRenderer> {
public:
    bool emitting = false;
    float time = 0.4f;     // seconds a point lives
    float startWidth = 0.6f;
    float endWidth = 0.0f;
    Color startColor = Color(1, 1, 1, 0.8f);
    Color endColor = Color(1, 1, 1, 0.0f);

    void Clear() { ++clearCount; }
    unsigned clearCount = 0;
};

}  // namespace platform
