#include "game/FlightSlowMotion.h"

#include <cmath>

#include "game/FlightHint.h"
#include "game/GameManager.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "runners/PlayerScript.h"

using platform::Time;

namespace game {

bool FlightSlowMotion::Flying() const {
    const GameManager* gm = gameManager.get();
    const runners::PlayerScript* player = gm ? gm->GetPlayerScript() : nullptr;
    return player && gm->race.raceStarted && player->inAir && !player->inWater && !player->finishedRace &&
           !gm->IsEndScreenShown();
}

void FlightSlowMotion::LateUpdate() {
    GameManager* gm = gameManager.get();
    FlightHint* teacher = hint.get();
    if (!gm || !teacher) return;
    if (!Flying()) {
        Release(Phase::Grounded);
        return;
    }
    if (gm->race.isPaused) {
        Release(Phase::Spent);
        return;
    }
    const float yaw = gm->GetPlayerScript()->transform().EulerAngles().y;
    switch (phase_) {
    case Phase::Grounded:
        if (!teacher->Teaching()) {
            phase_ = Phase::Spent;
            break;
        }
        phase_ = Phase::Slow;
        steered_ = 0.0f;
        Time::SetTimeScale(slowScale);
        break;
    case Phase::Slow: {
        // The hand shows the way once the marker is up; a turn that way, or a landing already on
        // the road (the hand at rest), is what the slow time waited for.
        const int way = teacher->DragDirection();
        const float turned = platform::Mathf::DeltaAngle(yaw_, yaw);
        if (way != 0 && turned * static_cast<float>(way) > 0.0f) steered_ += std::fabs(turned);
        // And full speed is back before the flight comes down, so that a landing meets the
        // game as it always runs (the camera's look-ahead waits for full speed).
        const runners::PlayerScript& player = *gm->GetPlayerScript();
        const bool endingSoon = player.countTime && player.totalJumpTime - player.timer <= easeBeforeLanding;
        if (steered_ >= steeredDegrees || (teacher->IsShown() && way == 0) || endingSoon) BeginEasing();
        break;
    }
    case Phase::Easing: {
        const float t = static_cast<float>((Time::unscaledTime() - easingFrom_) / easeSeconds);
        if (t >= 1.0f) Release(Phase::Spent);
        else Time::SetTimeScale(slowScale + (1.0f - slowScale) * t);
        break;
    }
    case Phase::Spent:
        break;
    }
    yaw_ = yaw;
}

void FlightSlowMotion::BeginEasing() {
    phase_ = Phase::Easing;
    easingFrom_ = Time::unscaledTime();
}

void FlightSlowMotion::Release(Phase next) {
    const GameManager* gm = gameManager.get();
    if (IsSlowing() && !(gm && gm->race.isPaused)) Time::SetTimeScale(1.0f);
    phase_ = next;
}

void FlightSlowMotion::OnDisable() { Release(Phase::Grounded); }

}  // namespace game
