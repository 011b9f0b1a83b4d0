// The AI runner's own decisions: sideways moves on the ground, its heading in the air, super
// speed and the teleport that brings a laggard back into the race.
#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "platform/visual/TrailRenderer.h"
#include "runners/ComputerScript.h"
#include "track/Lane.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"
#include "track/TrackPath.h"

using namespace platform;

namespace runners {

namespace {
// The marker searches of a lost flight, widest last; the first that finds two markers wins.
constexpr float kRoadSearchRadii[] = {110.0f, 160.0f, 210.0f};
}  // namespace

void ComputerScript::SidewaysDecision() {
    Transform& ct = character->transform();
    bool chosen = false;
    float target = 0.0f;
    float pause = 0.0f;

    // A smart runner's detectors ride ahead on the path, across the road.
    if (const track::TrackPath* path = Path(); smartAI && path && detectionColliders) {
        const float ahead = distanceTravelled + detectionDistance;
        detectionColliders->transform().SetPositionAndRotation(path->PointAtDistance(ahead, end),
                                                               path->RotationAtDistance(ahead, end));
    }
    // One decision a fixed step, as at sixty frames a second: a long frame's later steps take
    // theirs in FixedUpdate, and a frame shorter than a step takes none of its own.
    const int64_t step = PhysicsSteps();
    if (step == decidedAtStep_) return;
    decidedAtStep_ = step;

    if (smartAI) {
        if (!isMoving) {
            // The centre detector only matters through attraction, which blocks the sides.
            if (leftObstacle && !rightObstacle) {
                target = Random::Range(1.1f, track::laneHalfWidth);
                chosen = true;
            } else if (leftObstacle && rightObstacle) {
                target = Random::Range(-1.0f, 1.0f);
                chosen = true;
            } else if (!leftObstacle && rightObstacle) {
                target = Random::Range(-track::laneHalfWidth, -1.1f);
                chosen = true;
            }
            if (chosen) pause = Random::Range(0.0f, 0.25f);
        }
    } else if (!isMoving && Random::Range(0, 9) >= 5) {
        // A plain runner wanders: a new move on about every second free step.
        target = Mathf::Clamp(Random::Range(-8.0f, 8.0f) + ct.LocalPosition().y, -track::laneHalfWidth, track::laneHalfWidth);
        pause = Random::Range(0.1f, 0.5f);
        chosen = true;
    }
    if (!chosen) return;

    isMoving = true;
    const Vector3 lp = ct.LocalPosition();
    const float duration = Random::Range(0.75f, 1.5f);
    Tween::Sequence()
        .Append(Tween::LocalMove(ct, {lp.x, target, lp.z}, duration))
        .AppendInterval(pause)
        .AppendCallback([this] { ResetIsMoving(); })
        .SetLink(gameObject());
}

void ComputerScript::ResetIsMoving() {
    isMoving = false;
    // What the detectors saw during the move is stale by now.
    leftObstacle = false;
    centerObstacle = false;
    rightObstacle = false;
    if (smartAI && character && Random::Range(0, 9) > 4) {
        // A smart runner drifts a little after half of its moves.
        isMoving = true;
        Transform& ct = character->transform();
        const float target =
            Mathf::Clamp(Random::Range(-5.0f, 5.0f) + ct.LocalPosition().y, -track::laneHalfWidth, track::laneHalfWidth);
        const float duration = Random::Range(0.25f, 0.5f);
        Tween::Sequence()
            .Append(Tween::LocalMoveY(ct, target, duration))
            .AppendCallback([this] { ResetIsMoving2(); })
            .SetLink(gameObject());
    }
}

void ComputerScript::ResetIsMoving2() { isMoving = false; }

void ComputerScript::FlightStep(float dt) {
    Transform& t = transform();
    t.SetPosition(t.Position() + t.Forward() * (static_cast<float>(currentSpeed) * dt));
    if (targetLocked)
        FlightToTarget();
    else
        FlightFindRoad();
    const float yaw = t.LocalEulerAngles().y;
    t.SetLocalEulerAngles({0, Mathf::Lerp(yaw, yaw + rotateBy, dt * 10.0f), -90});
}

void ComputerScript::FlightToTarget() {
    if (!character || !leftTest || !rightTest) return;
    const track::TrackPath* path = Path();
    // Within reach of a path target, the target walks on to the next vertex; a trampoline
    // target (-1) stays put. At the last vertex of an open path there is no segment ahead.
    if (path && targetPoint >= 0 &&
        Vector3::Distance(character->transform().Position(), targetPosition) <= reachedPointThreshold &&
        (path->isClosed() || targetPoint + 1 < path->VertexCount())) {
        targetPosition =
            path->GetClosestPointAndDistanceOnPathWithLimits(transform().Position(), targetPoint, targetPoint + 1).point;
        targetPoint += 1;
    }
    const float limit = Random::Range(50.0f, 80.0f);
    const float toLeft = Vector3::Distance(leftTest->transform().Position(), targetPosition);
    const float toRight = Vector3::Distance(rightTest->transform().Position(), targetPosition);
    // A target nearer the right probe turns the runner right.
    rotateBy = Mathf::Clamp((toLeft - toRight) * 100.0f, -limit, limit);
}

void ComputerScript::FlightFindRoad() {
    if (!character || !leftTest || !rightTest) return;
    const Vector3 down = -character->transform().Up();
    const int mask = static_cast<int>(track::MaskOf(track::LayerRoad, track::LayerBigTrampoline));
    const auto right = Physics::SphereCast(rightTest->transform().Position() + Vector3::up(), 1.0f, down, 100.0f, mask);
    const auto left = Physics::SphereCast(leftTest->transform().Position() + Vector3::up(), 1.0f, down, 100.0f, mask);
    if (right || left) foundTrackAgain = false;

    if (right && left) {
        rotateBy = 0.0f;
    } else if (left) {
        // Turn toward the side that is over the road, harder the nearer it is.
        rotateBy = Mathf::Clamp(-120.0f / left->distance, -40.0f, -5.0f);
    } else if (right) {
        rotateBy = Mathf::Clamp(120.0f / right->distance, 5.0f, 40.0f);
    } else if (!foundTrackAgain) {
        // Nothing below: head for the path between the track markers around.
        const std::vector<int>* found = nullptr;
        for (float radius : kRoadSearchRadii) {
            const std::vector<int>& markers = MarkersWithin(radius);
            if (markers.size() >= 2) {
                found = &markers;
                break;
            }
        }
        const track::TrackPath* path = Path();
        if (!found || !path) return;  // keep turning as before
        foundTrackAgain = true;
        const track::PointAndDistance closest =
            path->GetClosestPointAndDistanceOnPathWithLimits(transform().Position(), found->front(), found->back());
        distanceTravelled = closest.distance;
        const float toLeft = Vector3::Distance(leftTest->transform().Position(), closest.point);
        const float toRight = Vector3::Distance(rightTest->transform().Position(), closest.point);
        rotateBy = Mathf::Clamp((toLeft - toRight) * 100.0f, -40.0f, 40.0f);
    }
}

Routine ComputerScript::ActivateSuperSpeed(float delay) {
    topSpeed = superSpeedTop;
    speedTick = 1;
    co_await Wait(delay);
    EndSuperSpeed();
    SetTrailEmitting(trailRendPushed, false);
    co_await Wait(0.5f);
    speedTick = 1;
}

void ComputerScript::TeleportTo(float distance) {
    // 1. Nothing left running (a showing emoji goes without bringing the name back).
    StopAllRoutines();
    SetActive(emojiBubble, false);
    justPushed = false;

    // 2.-4. Body, speeds and effects; it restarts at 25 and ramps to its top speed.
    ResetBody();
    currentSpeed = 25;

    // 5. Back on the path, keeping its place across the road.
    Transform& t = transform();
    distanceTravelled = distance;
    if (const track::TrackPath* path = Path()) {
        t.SetRotation(path->RotationAtDistance(distance, end));
        Vector3 p = path->PointAtDistance(distance, end);
        p.y = 0.0f;
        t.SetPosition(p);
    }

    // 6. Revived, even from the water; powerups are ignored for a while.
    justTeleported = true;
    // 7. Running.
    BackOnTheRoad("Run");

    // 8.
    StartRoutine("SwitchJustTeleported", SwitchJustTeleported());
}

Routine ComputerScript::SwitchJustTeleported() {
    co_await Wait(0.5f);
    if (!superSpeed) maxSpeed = topSpeed = speedFactor + position;
    co_await Wait(2.5f);
    justTeleported = false;
}

}  // namespace runners
