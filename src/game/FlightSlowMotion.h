#pragma once
// Gives a newcomer time to steer. On the first flights (while the flight hint teaches them) the
// game runs at a quarter of its speed from the launch until the player's drag has turned the
// runner the way the hint's hand shows, or the landing lies on the road already, or the flight
// is about to end; then it eases back to full speed within half a second of real time. Whatever ends the flight or the race
// (the landing, the water, the finish, the end screen, a reset) puts the time scale back to 1
// at once; a pause ends the slow time too and leaves the scale to the pause, which resumes at 1.
// It lives on the canvas root next to the hint; the scene builder wires it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class FlightHint;
class GameManager;

class FlightSlowMotion : public platform::Component {
public:
    static constexpr float slowScale = 0.25f;
    static constexpr float easeSeconds = 0.5f;      // real time
    static constexpr float steeredDegrees = 2.0f;   // turned the hand's way: the lesson has taken
    // Seconds of flight left (game time) when the easing begins at the latest: half a second of
    // real time at a quarter to full speed takes about a third of a second of it.
    static constexpr float easeBeforeLanding = 0.6f;

    platform::Ref<GameManager> gameManager;
    platform::Ref<FlightHint> hint;

    void LateUpdate() override;
    void OnDisable() override;

    // The time scale is this component's: slowed, or easing back.
    bool IsSlowing() const { return phase_ == Phase::Slow || phase_ == Phase::Easing; }

private:
    enum class Phase {
        Grounded,  // no flight: the next launch of a first flight slows time
        Slow,
        Easing,
        Spent,     // this flight's slow time is over
    };
    bool Flying() const;
    void BeginEasing();
    // Back to full speed now, unless a pause holds time still (it resumes at 1 itself).
    void Release(Phase next);

    Phase phase_ = Phase::Grounded;
    double easingFrom_ = 0.0;  // unscaled time
    float yaw_ = 0.0f;         // the runner's heading at the last frame
    float steered_ = 0.0f;     // degrees turned the way the hand showed
};

}  // namespace game
