// The AI runner's frame step, set-up, start and pacing.
#include "runners/ComputerScript.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/NameGenerator.h"
#include "platform/services/Resources.h"
#include "platform/visual/Camera.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/TrailRenderer.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"
#include "track/TrackMarker.h"
#include "track/TrackPath.h"

using namespace platform;

namespace runners {

namespace {
// The upright stance of the model inside the rolled runner frame.
constexpr Vector3 kCharacterUpright{0, 0, 90};
// AI runners swing toward the path point by spherical interpolation of the position vectors,
// as they always have (the player's runner moves in a straight line instead).
constexpr Runner::Kind computerKind{true, 0.5f, track::MaskOf(track::LayerWater, track::LayerRoad), -1.6f};
}  // namespace

ComputerScript::ComputerScript() : Runner(computerKind) {
    RegisterCall("SwitchOffJustBumped", &ComputerScript::SwitchOffJustBumped);
    RegisterCall("ResetIsMoving", &ComputerScript::ResetIsMoving);
    RegisterCall("ResetIsMoving2", &ComputerScript::ResetIsMoving2);
    RegisterCall("FinishSequence", &ComputerScript::FinishSequence);
    RegisterCall("DisplayLaughEmoji", &ComputerScript::DisplayLaughEmoji);
    RegisterCall("DisplayTeaseEmoji", &ComputerScript::DisplayTeaseEmoji);
}

std::string_view ComputerScript::MissingPart() const {
    if (std::string_view part = Runner::MissingPart(); !part.empty()) return part;
    if (!trailRendPushed) return "trailRendPushed";
    if (!detectionColliders) return "detectionColliders";
    return {};
}

void ComputerScript::Start() {
    mainCam = Camera::main();
    audioSource = GetComponent<AudioSource>();
}

bool ComputerScript::Flying() const {
    // A finished runner is moved only by its finish tweens; a pushed one just flies.
    return race && race->raceStarted && inAir && !inWater && !finishedRace && !justPushed;
}

bool ComputerScript::Driving() const {
    return race && race->raceStarted && !inAir && !inWater && !finishedRace;
}

// A later step of a long frame does what a frame of one step would have done before it: the
// ramp, then the flight, or the ground step with its look-ahead and sideways decision, the
// thin triggers it crossed and the pin to the road. So a runner meets an obstacle as soon at
// 3 fps as at 60: its detectors sweep the road a step at a time, it decides a step after they
// see something, and its move starts then (the tweens catch up with the steps too).
void ComputerScript::FixedUpdate() {
    if (!CatchUpStep()) return;
    const float step = Time::fixedDeltaTime;
    CatchUpRamp();
    if (Flying()) {
        FlightStep(step);
        flown_ += step;
    } else if (Driving()) {
        const Vector3 from = SweepOrigin();
        GroundStep(step);
        driven_ += step;
        SweepThinTriggers(from);
        GroundPin();
    }
}

void ComputerScript::Update() {
    const float dt = Time::deltaTime();
    // No pause test here: a paused game has time scale 0, so the motion stands still while
    // the ramp, which runs on real time, goes on.
    SpeedRamp();

    if (race && race->raceStarted) {
        const Vector3 from = SweepOrigin();
        if (inAir || finishedRace) {
            if (Flying()) FlightStep(dt - caughtUp_);
        } else if (!inWater) {
            GroundStep(dt - flown_ - driven_);
        }
        SweepThinTriggers(from);
    }
    caughtUp_ = flown_ = driven_ = 0.0f;
    UpdateShadow();
    GroundPin();
    FaceLabel(Vector3::up());
}

void ComputerScript::Setup(int textureIndex) {
    Transform& t = transform();

    // 1. Nothing left running from the last race.
    StopAllRoutines();
    // The bump lock is cleared only by this race's own start call, never by a stale one.
    CancelInvoke("SwitchOffJustBumped");
    SetActive(emojiBubble, false);
    justPushed = false;
    myName->transform().SetLocalEulerAngles(Vector3::zero());
    myName->gameObject()->SetActive(false);
    SetActive(crown, false);

    // 2.-4. Body, speeds and effects.
    ResetBody();
    maxSpeed = 15;
    topSpeed = 0;
    currentSpeed = 0;

    // 5. Onto the centre line of the path, the model keeping its place across the road.
    if (const track::TrackPath* path = Path()) {
        const track::PointAndDistance closest = path->GetClosestPointAndDistanceOnPathWithLimits(t.Position(), 0, 20);
        distanceTravelled = closest.distance;
        t.SetRotation(path->RotationAtDistance(closest.distance, end));
        const float d0 = Vector3::Distance(t.Position(), closest.point);
        const float dR = rightTest ? Vector3::Distance(rightTest->transform().Position(), closest.point) : 0.0f;
        const float dL = leftTest ? Vector3::Distance(leftTest->transform().Position(), closest.point) : 0.0f;
        Vector3 onPath = path->PointAtDistance(closest.distance, end);
        onPath.y = 0.0f;
        t.SetPosition(onPath);
        Transform& ct = character->transform();
        const Vector3 lp = ct.LocalPosition();
        const float s = dR < dL ? -1.0f : 1.0f;
        ct.SetLocalPosition({0.01f, s * d0 + lp.y, lp.z});
    }

    // 6. A different idle for everyone.
    anim->SetFloat("IdleSpeed", Random::Range(0.5f, 2.5f));
    anim->SetInteger("IdleRandom", Random::Range(0, 3));

    // 7. Flags; AI runners can't bump during the first ten seconds (StartRace clears the lock).
    justBumped = true;
    justTeleported = false;
    // 8. Idle pose.
    BackOnTheRoad("Idle");

    // 9. A new name, shown at the start.
    if (race && race->nameGenObject) {
        if (auto* names = race->nameGenObject->GetComponent<NameGenerator>()) myName->text = names->Next();
    }
    myName->SetEnabled(false);
    myName->transform().SetLocalPosition({0, 2.25f, 0});

    // 10. Half of the field carries the default flag.
    const int flagDraw = Random::Range(0, 9);
    const std::vector<SpritePtr>& flags = Resources::LoadSprites("Textures/flags");
    if (flag && !flags.empty()) {
        if (flagDraw < 5)
            flag->sprite = flags[std::min<size_t>(20, flags.size() - 1)];
        else
            flag->sprite = flags[static_cast<size_t>(Random::Range(0, static_cast<int>(flags.size()) - 1))];
    }

    // 11. This race's distances.
    finishPosition = 0;
    detectionDistance = Random::Range(6.0f, 12.0f);
    jumpDetectionDistance = Random::Range(120.0f, 150.0f);
    jumpThresholdDistance = Random::Range(150.0f, 200.0f);
    reachedPointThreshold = Random::Range(25.0f, 30.0f);

    // 12. Body texture.
    smr = nullptr;
    for (ModelRenderer* m : GetComponentsInChildren<ModelRenderer>(true)) {
        if (m->model == "runner") {
            smr = m;
            break;
        }
    }
    if (smr && !textures.empty()) {
        const int n = static_cast<int>(textures.size());
        smr->texture = textures[static_cast<size_t>(((textureIndex % n) + n) % n)];
    }

    // 13. Skills for this race, by track level.
    const int trackLevel = race ? race->trackLevel : 0;
    smartAI = trackLevel >= 1 && Random::Range(0, 9) < skills.smartChance;
    if (trackLevel <= 0 || Random::Range(0, 9) >= skills.airChance) {
        smartAirAI = false;
        smartSuperAirAI = false;
    } else {
        smartAirAI = true;
        // Aiming at big trampolines comes from the fourth track on.
        if (trackLevel > 3) smartSuperAirAI = Random::Range(0, 9) < skills.superAirChance;
    }
}

void ComputerScript::ResetBody() {
    ResetMotion();
    rotateBy = 0.0f;
    isMoving = false;
    SetTrailEmitting(trailRendPushed, false);
    character->transform().SetLocalEulerAngles(kCharacterUpright);
}

void ComputerScript::StartRace() {
    topSpeed = maxSpeed;
    currentSpeed = Random::Range(skills.startSpeedMin, skills.startSpeedMax);
    anim->SetBool("IsRunning", true);
    // Until then an AI runner can be pushed but cannot bump anyone.
    Invoke("SwitchOffJustBumped", 10.0f);
}

void ComputerScript::UpdateSpeed() {
    if (superSpeed) return;
    // Runners further back get a higher ceiling.
    maxSpeed = topSpeed = speedFactor + position;
}

void ComputerScript::AdjustSpeed(int newSpeed) {
    if (superSpeed) return;
    maxSpeed = topSpeed = newSpeed;
}

void ComputerScript::StopEffects() {
    SetActive(electricParticles, false);
    SetTrailEmitting(trailRend, false);
    SetTrailEmitting(trailRendPushed, false);
}

void ComputerScript::SetObstacleFlag(int side, bool value) {
    switch (side) {
        case 0: leftObstacle = value; break;
        case 1: centerObstacle = value; break;
        default: rightObstacle = value; break;
    }
}

}  // namespace runners
