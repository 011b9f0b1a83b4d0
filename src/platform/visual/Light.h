#pragma once
#include "platform/core/Color.h"
#include "platform/visual/Registered.h"

namespace platform {

// A directional light shining along its object's forward.
class Light : public Registered<Light> {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    Color ambient = Color(0.45f, 0.5f, 0.6f);
};

}  // namespace platform
