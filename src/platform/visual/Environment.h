#pragma once
// The look of the world around the track: sky gradient, distance fog, sea colours, sun. A
// track's theme sets these; without one the renderer derives a sky from the camera's
// background colour.
#include "platform/core/Color.h"
#include "platform/visual/Registered.h"

namespace platform {

class Environment : public Registered<Environment> {
public:
    Color skyTop = Color::Hex(0x3f8fe0);
    Color skyHorizon = Color::Hex(0xbfe6ff);
    Color fogColor = Color::Hex(0xcdeaf8);
    float fogStart = 150.0f;   // metres from the camera where fog begins
    float fogEnd = 900.0f;     // where it hides everything
    Color waterDeep = Color::Hex(0x0a6fa8);
    Color waterShallow = Color::Hex(0x3fd2d8);
    float waveHeight = 1.0f;   // multiplier of the sea's waves
};

}  // namespace platform
