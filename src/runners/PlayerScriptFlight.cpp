// The player's flight: the frame step in the air, the landing marker's placement, the camera
// views' routines and super speed.
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "platform/visual/Camera.h"
#include "platform/visual/TrailRenderer.h"
#include "runners/CameraOrbit.h"
#include "runners/LandingTarget.h"
#include "runners/PlayerScript.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"

using platform::Tween;
using platform::Vector3;

namespace runners {

namespace {

constexpr float markerSnapTime = 0.3f;   // the marker jumps to its point during the first 0.3 s
constexpr float markerHideBefore = 0.1f;  // and is hidden 0.1 s before the flight ends
constexpr float superSpeedFOV = 75.0f;

// Track view of the camera rig by camera view: local X and local Z.
struct TrackView {
    float x, z;
};
constexpr TrackView trackViews[] = {{-5.0f, -14.0f}, {-4.0f, -10.0f}, {-8.0f, -20.0f}, {-2.5f, -4.5f}};

}  // namespace

void PlayerScript::FlightStep(float dt, float dragShare) {
    platform::Transform& self = transform();
    // Forward by the runner's own speed; the body adds gravity and the launch impulse.
    self.SetPosition(self.Position() + self.Forward() * (static_cast<float>(currentSpeed) * dt));
    if (landingTarget->activeSelf()) PlaceLandingTarget(dt);
    AirSteering(dt, dragShare);
}

Vector3 PlayerScript::LandingPoint() const {
    const platform::Transform& self = transform();
    return self.Position() + self.Forward() * ((totalJumpTime - timer) * static_cast<float>(currentSpeed));
}

void PlayerScript::PlaceLandingTarget(float dt) {
    const float remaining = totalJumpTime - timer;
    const Vector3 landing = LandingPoint();
    platform::Transform& marker = landingTarget->transform();
    const Vector3 m = marker.Position();
    const Vector3 goal{landing.x, m.y, landing.z};
    // It jumps to its first point, even when a long frame shows it after the snapping time.
    if (timer < markerSnapTime || !markerPlaced_) marker.SetPosition(goal);
    else marker.SetPosition(Vector3::Slerp(m, goal, dt * 10.0f));
    markerPlaced_ = true;
    if (remaining <= markerHideBefore) StopLandingTarget();
}

void PlayerScript::ShowTarget() {
    markerPlaced_ = false;
    if (LandingTarget* marker = Landing()) marker->ResetTarget(totalJumpTime);
    SetActive(landingTarget, true);
    // Shown where the flight comes down from its first frame, not where the last one ended.
    PlaceLandingTarget(0.0f);
}

platform::Routine PlayerScript::ActivateSuperSpeed(float delay) {
    topSpeed = superSpeedTop;
    speedTick = 1;
    Tween::FieldOfView(*mainCam, superSpeedFOV, 1.5f);
    co_await platform::Wait(delay);
    EndSuperSpeed();
    if (!inAir && mainCam) Tween::FieldOfView(*mainCam, FOVTrack, 1.5f);
    co_await platform::Wait(0.5f);
    speedTick = 1;
}

platform::Routine PlayerScript::ActivateOrbitCam(float delay, float speed) {
    co_await platform::Wait(delay);
    // Circles the runner until the next race start stops it.
    if (CameraOrbit* orbit = Orbit()) {
        orbit->rotateCamera = true;
        orbit->speedMod = speed;
    }
}

platform::Routine PlayerScript::BackToTrackCamView(float delay, float time) {
    co_await platform::Wait(delay);
    platform::Transform& rig = theCamera->transform();
    Tween::LocalRotate(rig, {0.0f, 25.0f, 90.0f}, time).SetEase(platform::Ease::Linear);
    const int view = race ? static_cast<int>(race->cameraView) : 0;
    if (view >= 0 && view < 4) {
        Tween::LocalMoveX(rig, trackViews[view].x, time).SetEase(platform::Ease::Linear);
        Tween::LocalMoveZ(rig, trackViews[view].z, time).SetEase(platform::Ease::Linear);
    }
    Tween::FieldOfView(*mainCam, FOVTrack, time).SetEase(platform::Ease::Linear);
}

}  // namespace runners
