#pragma once
// Where the player hears from. The game has one on its camera; the output is not spatial, so
// it only carries the master volume.
#include "platform/core/Component.h"

namespace platform {

class AudioListener : public Component {
public:
    static float volume;  // master volume, 0 to 1
};

}  // namespace platform
