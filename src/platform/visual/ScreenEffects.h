#pragma once
// Full-screen effects the game switches on by activating the object that carries this (the
// player's speed streaks): while it is active and enabled the renderer draws it.
#include "platform/visual/Registered.h"

namespace platform {

class ScreenEffects : public Registered<ScreenEffects> {
public:
    float speedStreaks = 1.0f;  // strength of the speed lines flying out from the centre, 0 to 1
    float vignette = 0.0f;      // darkening towards the screen's edges, 0 to 1
};

}  // namespace platform
