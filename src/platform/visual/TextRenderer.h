#pragma once
// Text in the world (runners' name labels, the "100m" distance labels).
#include <cstdint>
#include <string>

#include "platform/core/Color.h"
#include "platform/visual/Registered.h"

namespace platform {

enum class TextAnchor { Center, Left, Right };

class TextRenderer : public Registered<TextRenderer> {
public:
    std::string text;
    Color color = Color::white();
    Color outlineColor = Color(0, 0, 0, 0.6f);
    float characterSize = 0.5f;  // height of a line in metres
    TextAnchor anchor = TextAnchor::Center;
    bool faceCamera = false;  // labels that follow the camera turn the object themselves
    bool bold = true;
    // Set by the renderer each frame for the name of a WorldLabel group.
    uint32_t labelStamp = 0;
    uint16_t labelSlot = 0;
};

}  // namespace platform
