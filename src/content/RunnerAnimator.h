#pragma once
// The runner's animator graph, shared by the player's and the AI runners' bodies.
#include "platform/anim/AnimatorController.h"

namespace content {

// Idle (variant "IdleRandom", speed "IdleSpeed"), Run ("RunSpeed", while "IsRunning"),
// Falling, Rolling, Swimming, Dancing from their bools, Upset (played directly), and the
// one-shots Stumble and KnockedBack on their triggers, back to Run.
platform::AnimatorControllerPtr RunnerAnimator();

}  // namespace content
