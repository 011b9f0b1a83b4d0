// The player's runner: start hook, the frame step (ramp, flight clock, ground motion, lean,
// shadow, ground pin, label, camera follow), Setup, StartRace and pacing.
#include "runners/PlayerScript.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/visual/Camera.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/TrailRenderer.h"
#include "runners/CameraOrbit.h"
#include "runners/FingerSteering.h"
#include "runners/LandingTarget.h"
#include "track/Lane.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"
#include "track/TrackPath.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Time;
using platform::Tween;
using platform::Vector3;

namespace runners {

namespace {

// Multiplied by the frame time to give a Lerp fraction: at 1/60 s the rig closes 0.2 of its gap.
constexpr float cameraFollowFactor = 12.0f;
constexpr int speedStreakSpeed = 29;        // streaks show above this speed
const Vector3 uprightCharacter{0.0f, 0.0f, 90.0f};

}  // namespace

// The player moves linearly toward the path point (AI runners swing spherically); its
// shadow also falls on big trampolines.
constexpr Runner::Kind playerKind{false, 0.25f,
                                  track::MaskOf(track::LayerWater, track::LayerRoad, track::LayerBigTrampoline),
                                  -1.57f};

// The names registered here are the ones Invoke uses, as FinishSequence does with "PlayWinSound",
// so a renamed method needs its string kept in step.
PlayerScript::PlayerScript() : Runner(playerKind) {
    RegisterCall("ShowTarget", &PlayerScript::ShowTarget);
    RegisterCall("PlayWinSound", &PlayerScript::PlayWinSound);
    RegisterCall("FinishSequence", &PlayerScript::FinishSequence);
    RegisterCall("DisplayLaughEmoji", &PlayerScript::DisplayLaughEmoji);
}

// Caches the components used each frame. theCamera and landingTarget are dereferenced unchecked,
// so both must be assigned before this runs; MissingPart reports them when they aren't. A model or
// audio source that isn't found leaves the existing field alone.
void PlayerScript::Start() {
    if (auto* model = GetComponentInChildren<platform::ModelRenderer>(true)) smr = model;
    if (auto* source = GetComponent<platform::AudioSource>()) audioSource = source;
    orbit_ = theCamera->GetComponent<CameraOrbit>();
    landing_ = landingTarget->GetComponent<LandingTarget>();
}

// Runner's own parts are checked first, then the player's. The first gap found is returned, and an
// empty view means nothing is missing.
std::string_view PlayerScript::MissingPart() const {
    if (std::string_view part = Runner::MissingPart(); !part.empty()) return part;
    if (!theCamera) return "theCamera";
    if (!mainCam) return "mainCam";
    if (!advancedTarget) return "advancedTarget";
    if (!landingTarget) return "landingTarget";
    if (!speedStreaks) return "speedStreaks";
    return {};
}

// Until Start has filled the cache this looks the component up on each call without storing it.
// Callers must expect null.
CameraOrbit* PlayerScript::Orbit() const {
    if (!orbit_ && theCamera) return theCamera->GetComponent<CameraOrbit>();
    return orbit_.get();
}

LandingTarget* PlayerScript::Landing() const {
    if (!landing_ && landingTarget) return landingTarget->GetComponent<LandingTarget>();
    return landing_.get();
}

// ---- The frame ----

bool PlayerScript::Flying() const {
    // Matches the conditions under which Update takes its own flight step, so the fixed steps and
    // the frame's remainder agree on who is flying.
    return race && race->raceStarted && !race->isPaused && inAir && !inWater && !finishedRace;
}

void PlayerScript::FixedUpdate() {
    if (!CatchUpStep()) return;
    const float step = Time::fixedDeltaTime;
    // The clock advances before the flight step, so the landing point is worked out from the time
    // left after this step.
    if (countTime) timer += step;
    if (!Flying()) return;
    // The step takes the part of the drag that matches its part of the frame: a 1/60 s step in a
    // 0.05 s frame takes a third.
    FlightStep(step, step / Time::deltaTime());
    // Update subtracts this from the ground step, so a runner that lands within the frame doesn't
    // cover the same time twice.
    flown_ += step;
}

void PlayerScript::Update() {
    if (!race || race->isPaused) return;

    SpeedRamp();
    const float dt = Time::deltaTime();
    const float rest = dt - caughtUp_;  // of the frame, after what its fixed steps flew
    if (countTime) timer += rest;

    // Taken before any branch below moves the runner, because the sweep needs the point where this
    // frame's movement began.
    const Vector3 from = SweepOrigin();
    if (!race->raceStarted) {
        SnapToPath();
    } else if (inAir || finishedRace) {
        // A finished runner is moved only by its finish tweens.
        if (!inWater && !finishedRace) {
            // Flies only what the fixed steps left: with 2/60 s caught up in a 3/60 s frame, 1/60
            // s remains and takes a third of the drag. A zero-length frame gets share 1 to avoid
            // dividing by zero.
            FlightStep(rest, dt > 0.0f ? rest / dt : 1.0f);
            // Sampled once, after the last flight step. Sampling between steps would move the
            // drag's starting point and leave the later steps nothing to share.
            SampleTouch();
        }
    } else {
        GroundStep(dt - flown_);
    }
    // Cleared only after the flight and ground steps have read them, so the next frame's fixed
    // steps count from zero.
    caughtUp_ = flown_ = 0.0f;
    SweepThinTriggers(from);

    UpdateShadow();
    GroundPin();
    FaceLabel(mainCam ? mainCam->transform().Up() : Vector3::up());
    if (!CameraFollow(dt)) return;
    SpeedStreaks();
}

// Holds the waiting runner on the path at distanceTravelled, overriding whatever else moved it
// since the last frame.
void PlayerScript::SnapToPath() {
    if (!pathway) return;
    transform().SetPositionAndRotation(pathway->PointAtDistance(distanceTravelled, end),
                                       pathway->RotationAtDistance(distanceTravelled, end));
}

// Moves the look-ahead target part of the way to the path point advancedTargetDistance in front of
// the runner; a follow of 1 puts it there. The caller must make sure there is a pathway.
void PlayerScript::FollowPath(float follow) {
    platform::Transform& ahead = advancedTarget->transform();
    const float d = distanceTravelled + advancedTargetDistance;
    ahead.SetPosition(Vector3::Slerp(ahead.Position(), pathway->PointAtDistance(d, end), follow));
    ahead.SetRotation(Quaternion::Slerp(ahead.Rotation(), pathway->RotationAtDistance(d, end), follow));
}

// Only the first touch counts, and only in a frame where it moved. dx is measured from the last
// SampleTouch and is left unchanged when this returns false.
bool PlayerScript::Dragged(float& dx) const {
    if (platform::Input::touchCount() < 1) return false;
    const platform::Touch touch = platform::Input::GetTouch(0);
    if (touch.phase != platform::TouchPhase::Moved) return false;
    dx = touch.position.x - startTouchX;
    return true;
}

// A frame of any length turns and moves as far as sixtieths of a second taking equal shares of
// its drag would, caps included.
void PlayerScript::AirSteering(float dt, float dragShare) {
    float dx = 0.0f;
    if (!Dragged(dx)) return;
    // The cap grows with the time covered, so half a fixed step may turn half as far.
    const float most = FingerSteering::maxAirTurn * (dt / Time::fixedDeltaTime);
    const float c = Mathf::Clamp(dx * FingerSteering::airDegreesPerPixel * dragShare, -most, most);
    const Vector3 e = transform().LocalEulerAngles();
    // Only the heading carries over; the other two angles are reset on each steered step, so a
    // tilt from elsewhere doesn't survive it.
    transform().SetLocalEulerAngles({0.0f, e.y + c, -90.0f});
}

void PlayerScript::GroundSteering(float dt) {
    // Across the road, within the runners' lane.
    float dx = 0.0f;
    if (!character || !Dragged(dx)) return;
    const float most = FingerSteering::maxGroundMove * (dt / Time::fixedDeltaTime);
    const float d = dx * FingerSteering::groundUnitsPerPixel;
    platform::Transform& model = character->transform();
    Vector3 p = model.LocalPosition();
    // The inner clamp limits this step's move, the outer one keeps the model in the lane. A model
    // 0.1 from the edge and dragged 0.3 outward stops at the edge, having moved 0.1.
    p.y = Mathf::Clamp(p.y + Mathf::Clamp(d, -most, most), -track::laneHalfWidth, track::laneHalfWidth);
    model.SetLocalPosition(p);
}

// Steering must come before sampling: the sample moves startTouchX to the finger, and the drag
// would then read as 0.
void PlayerScript::SteerOnGround(float dt) {
    GroundSteering(dt);
    SampleTouch();
}

void PlayerScript::SampleTouch() {
    if (platform::Input::touchCount() < 1) return;
    const platform::Touch touch = platform::Input::GetTouch(0);
    switch (touch.phase) {
    // Began sets the starting point without steering. Otherwise the first move would be measured
    // from the 0 left by the previous touch.
    case platform::TouchPhase::Began:
    case platform::TouchPhase::Moved:
        startTouchX = touch.position.x;
        break;
    case platform::TouchPhase::Ended:
        startTouchX = 0.0f;
        break;
    case platform::TouchPhase::Stationary:
    case platform::TouchPhase::Canceled:
        break;
    }
}

// Leaves the rig alone while it orbits. In the air it hides the streaks itself, because returning
// false makes Update skip SpeedStreaks.
bool PlayerScript::CameraFollow(float dt) {
    CameraOrbit* orbit = Orbit();
    if (orbit && !orbit->rotateCamera && theCamera) {
        if (inAir) {
            if (speedStreaks->activeSelf()) speedStreaks->SetActive(false);
            return false;
        }
        // Past the finish the end camera holds its framing of the podium.
        if (!inWater && !finishedRace && race->raceStarted && character) {
            platform::Transform& rig = theCamera->transform();
            const Vector3 p = rig.LocalPosition();
            // Only the sideways axis follows the model. With a camMoveFactor of 1.1, a model 2
            // units across draws the rig to 2.2.
            const Vector3 goal{p.x, character->transform().LocalPosition().y * camMoveFactor, p.z};
            rig.SetLocalPosition(Vector3::Lerp(p, goal, dt * cameraFollowFactor));
        }
    }
    return true;
}

void PlayerScript::SpeedStreaks() {
    if (inAir || finishedRace) {
        if (speedStreaks->activeSelf()) speedStreaks->SetActive(false);
        return;
    }
    // The comparison is strict: 29 shows no streaks, 30 does.
    const bool fast = currentSpeed > speedStreakSpeed;
    if (speedStreaks->activeSelf() != fast) speedStreaks->SetActive(fast);
}

// ---- Set-up, start and pacing ----

void PlayerScript::Setup() {
    SetActive(emojiBubble, false);
    SetActive(crown, false);
    SetActive(speedStreaks, false);
    // Puts the camera at the rig's origin, which FramePodium relies on when it places the rig
    // where the camera should be.
    Tween::LocalMove(mainCam->transform(), Vector3::zero(), 0.0f);
    Tween::LocalRotate(mainCam->transform(), {-15.0f, 0.0f, 0.0f}, 0.0f);
    // Routines still waiting from the last race, such as the orbit camera or the continue button,
    // would otherwise fire during this one.
    StopAllRoutines();
    finishSensorTriggered = false;

    platform::Transform& self = transform();
    // The distance comes from where the runner stands now, and the rotation below is read from it,
    // so this has to run first.
    if (pathway) distanceTravelled = pathway->ClosestDistanceAlongPath(self.Position());
    const Vector3 p = self.Position();
    self.SetPosition({p.x, 0.0f, p.z});
    ResetMotion();
    character->transform().SetLocalEulerAngles(uprightCharacter);
    currentSpeed = 0;
    topSpeed = 0;
    if (pathway) self.SetRotation(pathway->RotationAtDistance(distanceTravelled, end));
    // StartRace copies this into topSpeed, which stays 0 here so the ramp has nothing to climb to
    // yet.
    maxSpeed = 15;

    anim->SetFloat("IdleSpeed", platform::Random::Range(0.5f, 2.5f));
    anim->SetInteger("IdleRandom", platform::Random::Range(0, 3));
    // StopAllRoutines may have ended SwitchJustBumped before it cleared this flag, and Bump would
    // then stay blocked.
    justBumped = false;
    BackOnTheRoad("Idle");

    Tween::FieldOfView(*mainCam, FOVTrack, 0.0f);
    SetNameShown(false);
    SetFlagShown(false);

    finishPosition = 0;
    StopLandingTarget();
    countTime = false;

    advancedTarget->transform().SetLocalPosition(Vector3::zero());
    advancedTarget->transform().SetLocalEulerAngles(Vector3::zero());
}

void PlayerScript::StartRace() {
    // Starts the shown place at the current one, so the first standings count isn't compared with
    // the last race's place.
    placeShown_ = position;
    currentSpeed = 3;
    topSpeed = maxSpeed;
    anim->SetBool("IsRunning", true);
    if (race && race->cameraView == track::RaceState::camView::fps) {
        // In the first-person view the camera swings a little further than the model.
        camMoveFactor = 1.1f;
        SetNameShown(false);
    } else {
        camMoveFactor = 1.0f;
        SetNameShown(true);
    }
}

void PlayerScript::UpdateSpeed() {
    // Not paced while powered up or airborne.
    if (superSpeed || inAir) return;
    // Runners further back get a higher target: with a speedFactor of 20, place 1 gets 21 and
    // place 4 gets 24.
    maxSpeed = topSpeed = speedFactor + position;
}

void PlayerScript::AdjustSpeed(int newSpeed) {
    // A speed sent while powered up or airborne is dropped, not kept for later.
    if (superSpeed || inAir) return;
    maxSpeed = topSpeed = newSpeed;
}

// ---- Small helpers ----

void PlayerScript::PlayHaptic(platform::HapticType type) const {
    // Without a race there is no setting to consult, and the haptic plays.
    if (race && race->vibrateOff) return;
    platform::Haptics::Play(type);
}

void PlayerScript::SetNameShown(bool shown) {
    myName->SetEnabled(shown);
}

void PlayerScript::SetFlagShown(bool shown) {
    flag->SetEnabled(shown);
}

// Can run twice for one flight: PlaceLandingTarget hides the marker shortly before the end, and
// LandOnTrack calls this again on touching down.
void PlayerScript::StopLandingTarget() {
    if (LandingTarget* marker = Landing()) marker->StopTarget();
    SetActive(landingTarget, false);
}

void PlayerScript::TweenCameraTo(Vector3 euler, Vector3 position, float time) {
    Tween::LocalRotate(theCamera->transform(), euler, time);
    Tween::LocalMove(theCamera->transform(), position, time);
}

}  // namespace runners
