// What both kinds of runner do the same way when the race touches them: a launch off a
// trampoline, the landing back on the path, the water, a knock-out, an obstacle, a powerup
// and the finish line.
#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "props/PowerupScript.h"
#include "props/TrampolineScript.h"
#include "runners/Runner.h"
#include "runners/TriggerSweep.h"
#include "track/Lane.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"
#include "track/Track.h"
#include "track/TrackPath.h"

using platform::Mathf;
using platform::Transform;
using platform::Tween;
using platform::Vector3;

namespace runners {

namespace {

constexpr float launchLockSeconds = 0.5f;
constexpr float waterDepth = -1.88f;  // where a runner in the water floats, reached in 2 s
constexpr float splashHeight = -1.6f;
constexpr Vector3 uprightCharacter{0.0f, 0.0f, 90.0f};

}  // namespace

// ---- Launch and landing ----

void Runner::ShowTrampolineSplash(const TrampolineLaunch& launch) {
    trampolineSplash->SetActive(false);
    trampolineSplash->transform().SetLocalScale(launch.splashScale);
    trampolineSplash->transform().SetLocalPosition(launch.splashPosition);
    trampolineSplash->SetActive(true);
}

void Runner::LaunchBody(const TrampolineLaunch& launch) {
    inAir = true;
    justLaunched = true;
    StopBody();
    // Local -X of the runner frame is the model's up.
    rb->AddRelativeForce(Vector3{-1.0f, 0.0f, 0.0f} * (jumpForce * launch.forceFactor), platform::ForceMode::Impulse);
    StartRoutine("SwitchJustLaunched", SwitchJustLaunched());
    SetAnimPose(true, false);
}

void Runner::LeaveTrampoline(platform::GameObject& trampoline, bool big, float centreTime) {
    Tween::LocalMoveY(character->transform(), 0.0f, centreTime);
    if (auto* pad = trampoline.GetComponentInParent<props::TrampolineScript>()) pad->Bounce();
    rb->SetUseGravity(true);
    if (!big && character) character->transform().SetLocalEulerAngles(uprightCharacter);
}

platform::Routine Runner::SwitchJustLaunched() {
    co_await platform::Wait(launchLockSeconds);
    justLaunched = false;
    // A launch that could not lift the runner (a runner coming down on it took the impulse)
    // leaves it on the road, whose touch came while the launch was fresh: that is its landing.
    const platform::Collider* body = character ? character->GetComponent<platform::Collider>() : nullptr;
    if (inAir && body && body->IsTouchingLayers(track::MaskOf(track::LayerRoad))) LandOnTrack();
}

Runner::VertexWindow Runner::LandingWindow(int lo, int hi, int vertexCount) {
    if (hi - lo <= 10) {
        hi = std::min(hi + 5, vertexCount);
        lo = std::max(lo - 5, 1);
    }
    return {lo, hi};
}

bool Runner::LandOnPath(float markerRadius, float sideBias) {
    const track::TrackPath* path = Path();
    if (!path) return false;
    const Vector3 here = transform().Position();
    const std::vector<int>& markers = MarkersWithin(markerRadius);
    track::PointAndDistance closest;
    float bias = 0.0f;
    if (markers.size() >= 2) {
        const VertexWindow window = LandingWindow(markers.front(), markers.back(), path->VertexCount());
        closest = path->GetClosestPointAndDistanceOnPathWithLimits(here, window.lo, window.hi);
        bias = sideBias;
    } else {
        closest = path->GetClosestPointAndDistanceOnPath(here);
    }
    distanceTravelled = closest.distance;

    // Keep the place across the road while the body goes back onto the path.
    float side = Vector3::Distance(here, closest.point) - bias;
    if (rightTest && leftTest &&
        Vector3::Distance(rightTest->transform().Position(), closest.point) <
            Vector3::Distance(leftTest->transform().Position(), closest.point))
        side = -side;
    Transform& model = character->transform();
    const Vector3 lp = model.LocalPosition();
    model.SetLocalPosition({lp.x, Mathf::Clamp(side + lp.y, -track::laneHalfWidth, track::laneHalfWidth), lp.z});

    inAir = false;
    SetAnimPose(false, true);
    rb->SetUseGravity(false);
    StopBody();
    return true;
}

// ---- Out of the race ----

void Runner::SinkInWater() {
    inWater = true;
    // Runners in the water carry 0.1, 0.2, ... in the order they fell in.
    if (race) {
        distanceTravelled = race->waterPosDistance;
        race->waterPosDistance += 0.1f;
    }
    anim->SetBool("IsSwimming", true);
    SetAnimPose(false, false);
    rb->SetUseGravity(false);
    StopBody();
    Tween::LocalMoveY(transform(), waterDepth, 2.0f);
}

void Runner::SplashInWater() {
    const Vector3 p = transform().Position();
    if (race && race->waterSplash) {
        race->waterSplash->transform().SetPosition({p.x, splashHeight, p.z});
        Restart(race->waterSplash);
    }
    PlayOneShot(splash);
    if (race && race->waterRipplesPrefab)
        scene().Instantiate(race->waterRipplesPrefab, {p.x + 0.1f, kind_.ripplesHeight, p.z + 0.1f},
                            race->waterRipplesPrefab.rotation);
}

void Runner::KnockOutBody() {
    StopBody();
    rb->SetCollisionDetectionMode(platform::CollisionDetectionMode::ContinuousSpeculative);
    rb->SetIsKinematic(true);
    anim->Play("Upset", 0);
    // Behind every runner still racing.
    inWater = true;
    distanceTravelled = 1.0f;
    anim->SetBool("IsRunning", false);
    SetAnimPose(false, false);
}

// ---- Obstacles and powerups ----

bool Runner::Stumble() {
    if (superSpeed) return false;  // obstacles are harmless at super speed
    anim->SetTrigger("Stumble");
    currentSpeed = 1;
    PlayOneShot(stepHit);
    return true;
}

void Runner::BeginSuperSpeed(platform::GameObject& powerup) {
    if (superSpeed) StopRoutine(speedCoroutine);
    PlayOneShot(speedup, 0.5f);
    superSpeed = true;
    speedCoroutine = StartRoutine("ActivateSuperSpeed", ActivateSuperSpeed(3.5f));
    Restart(magicPoof);
    Restart(electricParticles);
    SetTrailEmitting(trailRend, true);
    if (auto* pickup = powerup.GetComponentInParent<props::PowerupScript>()) pickup->Taken();
}

void Runner::EndSuperSpeed() {
    topSpeed = maxSpeed;
    SetActive(electricParticles, false);
    SetTrailEmitting(trailRend, false);
    SetActive(magicPoof, false);
    superSpeed = false;
}

// ---- Thin triggers ----

Vector3 Runner::SweepOrigin() {
    if (!character) return transform().Position();
    if (!body_) body_ = character->GetComponent<platform::CapsuleCollider>();
    const platform::Transform& frame = character->transform();
    return body_ ? frame.TransformPoint(body_->center()) : frame.Position();
}

void Runner::SweepThinTriggers(Vector3 from) {
    if (!race || !race->raceStarted || finishedRace) return;
    // The triggers a runner answers that a frame can carry it past: the water lies under the
    // whole course, so a runner who reaches it stays in it and physics sees that.
    constexpr int thinLayers =
        track::MaskOf(track::LayerSmallTrampoline, track::LayerBigTrampoline, track::LayerObstacle,
                        track::LayerPowerup, track::LayerFinishLine, track::LayerBalloon, track::LayerWall,
                        track::LayerFinishSensor);
    const SweptBody extent{body_ ? body_->radius() : 0.5f, body_ ? body_->height() * 0.5f : 1.0f};
    const int n = sweep_.Find(from, SweepOrigin(), extent, thinLayers);
    for (int i = 0; i < n; ++i) {
        platform::Collider* trigger = sweep_.Crossed(i);
        if (!trigger || !trigger->enabled()) continue;
        const bool wasInAir = inAir, wasBackwards = currentSpeed < 0;
        OnTriggerEnter(*trigger);
        // A launch, a knock back, the water or the finish: the rest of the motion never happened.
        if (inAir != wasInAir || inWater || finishedRace || (currentSpeed < 0) != wasBackwards) break;
    }
}

// ---- Finish ----

Vector3 Runner::TakeFinishPlace() {
    finishedRace = true;
    finishPosition = ++race->finishedPosition;
    track::Track* track = LiveTrack();
    // The podium board shows the first three.
    if (finishPosition <= 3) {
        float* slots[] = {&race->leaders.firstPosition, &race->leaders.secondPosition, &race->leaders.thirdPosition};
        *slots[finishPosition - 1] = race->totalDistance;
        if (track) {
            platform::Ref<platform::TextRenderer> names[] = {track->firstName, track->secondName, track->thirdName};
            platform::Ref<platform::SpriteRenderer> flags[] = {track->flag1, track->flag2, track->flag3};
            if (names[finishPosition - 1] && myName) names[finishPosition - 1]->text = myName->text;
            if (flags[finishPosition - 1] && flag) flags[finishPosition - 1]->sprite = flag->sprite;
        }
    }
    distanceTravelled = race->totalDistance;

    // Each place has its own standing spot; without one the runner stops where it is.
    if (const platform::GameObject* spot = track ? track->FinishSpot(finishPosition) : nullptr)
        return spot->transform().Position();
    return transform().Position();
}

void Runner::FinishPose() {
    if (inAir) {
        inAir = false;
        SetAnimPose(false, true);
        rb->SetUseGravity(false);
    }
    anim->SetFloat("RunSpeed", 12.5f);
    character->transform().SetLocalEulerAngles(uprightCharacter);
}

}  // namespace runners
