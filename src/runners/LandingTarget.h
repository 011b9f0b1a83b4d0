#pragma once
// The flat marker on the ground where the player's runner will come down: it shrinks as the
// landing nears, turns red over water and points toward the runner. PlayerScript shows it
// 0.25 s after a launch, keeps it at the predicted landing point and hides it before landing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SpriteRenderer;
}

namespace track {
struct RaceState;
}  // namespace track

namespace runners {

class LandingTarget : public platform::Component {
public:
    const track::RaceState* race = nullptr;      // the race whose track's theme colours it
    float yOffset = 0.1f;                        // height above the surface below
    platform::Ref<platform::GameObject> player;  // the player's runner, what the top points at
    platform::Ref<platform::GameObject> arrows;  // the arrow decoration, a child
    platform::Ref<platform::SpriteRenderer> sr;  // the marker's picture
    bool setRedColor = false;

    void Update() override;

    // Start shrinking over the flight time `time` (a big jump starts larger).
    void ResetTarget(float time);
    // Stop the animations and restore the resting size.
    void StopTarget();
};

}  // namespace runners
