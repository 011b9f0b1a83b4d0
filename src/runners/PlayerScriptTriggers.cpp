// The player's trigger handling: what the runner does when it enters a trampoline, water, an
// obstacle, a powerup, the finish line, a balloon, a wall or the finish sensor box.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/visual/Camera.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/TrailRenderer.h"
#include "props/Balloon.h"
#include "props/PersonCrowd.h"
#include "props/PowerupScript.h"
#include "props/TrampolineScript.h"
#include "props/WallExploder.h"
#include "runners/CameraOrbit.h"
#include "runners/ComputerScript.h"
#include "runners/LandingTarget.h"
#include "runners/PlayerScript.h"
#include "track/RaceCalls.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"
#include "track/Track.h"

using platform::HapticType;
using platform::Tween;
using platform::Vector3;

namespace runners {

namespace {

// What a launch does, small trampoline against big.
struct LaunchKind {
    // Becomes totalJumpTime, which is measured against a timer that Launch sets back to zero.
    float jumpTime;
    Runner::TrampolineLaunch launch;
    // Set 0.4 below jumpTime in both kinds (3.8 against 4.2, 5.4 against 5.8), so a change to one
    // calls for a change to the other.
    float cameraReturnDelay;
    // Shared by the camera move, the field of view and the model's return to the middle of the
    // road, so the three run over the same span.
    float tweenTime;
};
constexpr LaunchKind smallLaunch{4.2f, {{4.0f, 4.0f, 4.0f}, {0.0f, 0.5f, 0.0f}, 1.0f}, 3.8f, 2.5f};
constexpr LaunchKind bigLaunch{5.8f, {{6.0f, 6.0f, 6.0f}, {0.0f, 1.5f, 0.0f}, 1.4f}, 5.4f, 3.5f};

// The camera rig during a launch, by camera view: rotation, position small, position big.
struct FlightView {
    Vector3 rotation;
    Vector3 small;
    Vector3 big;
};
// Indexed by the numeric value of race->cameraView, so the rows must keep that order. Launch
// repeats the row count as its bound of 4 and has to change with the table.
constexpr FlightView flightViews[] = {
    {{0, 55, 90}, {-13, 0, -15}, {-17, 0, -21}},   // normal
    {{0, 55, 90}, {-10, 0, -10}, {-11, 0, -11}},   // close
    {{0, 60, 90}, {-18, 0, -19}, {-22, 0, -25}},   // far
    {{0, 60, 90}, {-4, 0, -3}, {-5, 0, -4.5f}},    // fps
};

// The list must not be empty: with no entries the upper bound would be -1 and there would be no
// element to return. HitWall tests for that before it calls.
template <class T>
const T& RandomEntry(const std::vector<T>& list) {
    return list[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

// The handlers below use race without testing it again and rely on the check made here. Touches
// before the start of the race are dropped, not kept for later.
void PlayerScript::OnTriggerEnter(platform::Collider& other) {
    if (!race || !race->raceStarted) return;
    platform::GameObject& hit = *other.gameObject();
    switch (hit.layer) {
    case track::LayerSmallTrampoline: Launch(hit, false); break;
    case track::LayerBigTrampoline: Launch(hit, true); break;
    case track::LayerWater: EnterWater(); break;
    case track::LayerObstacle: HitObstacle(); break;
    case track::LayerPowerup: TakePowerup(hit); break;
    case track::LayerFinishLine: CrossFinishLine(); break;
    case track::LayerBalloon: PopBalloon(hit); break;
    case track::LayerWall: HitWall(hit); break;
    case track::LayerFinishSensor: EnterFinishSensor(); break;
    default: break;
    }
}

void PlayerScript::Launch(platform::GameObject& trampoline, bool big) {
    // LaunchBody sets the launch lock, so touching a trampoline again while it holds does not
    // restart the flight clock or add a second impulse.
    if (justLaunched || inWater) return;
    const LaunchKind& kind = big ? bigLaunch : smallLaunch;
    // The flight clock runs from the launch; the landing marker shows a moment later.
    countTime = true;
    totalJumpTime = kind.jumpTime;
    timer = 0.0f;
    Invoke("ShowTarget", 0.25f);

    PlayHaptic(HapticType::MediumImpact);
    ShowTrampolineSplash(kind.launch);
    LaunchBody(kind.launch);
    StartRoutine("BackToTrackCamView", BackToTrackCamView(kind.cameraReturnDelay, 0.35f));

    const int view = static_cast<int>(race->cameraView);
    // An unknown view or an unset camera skips only the move of the rig; the field of view and the
    // launch itself go on.
    if (view >= 0 && view < 4 && theCamera) {
        const FlightView& v = flightViews[view];
        TweenCameraTo(v.rotation, big ? v.big : v.small, kind.tweenTime);
    }
    Tween::FieldOfView(*mainCam, FOVAir, kind.tweenTime);
    if (CameraOrbit* orbit = Orbit()) orbit->advancedCamera = false;
    LeaveTrampoline(trampoline, big, kind.tweenTime);
    // The first two happy emojis belong to big launches and the third to powerups, so the order of
    // that list matters. A shorter list shows nothing.
    if (big && race->emojisHappy.size() >= 2)
        ShowEmoji(race->emojisHappy[static_cast<size_t>(platform::Random::Range(0, 1))]);
}

void PlayerScript::EnterWater() {
    PlayHaptic(HapticType::HeavyImpact);
    SetActive(electricParticles, false);
    SetTrailEmitting(trailRend, false);
    // The flight clock stops here because a fall into the water ends the flight without a landing.
    countTime = false;
    StopLandingTarget();
    SinkInWater();
    TweenCameraTo({0.0f, 25.0f, 90.0f}, {-6.0f, 0.0f, -20.0f}, 1.0f);
    StartRoutine("ActivateOrbitCam", ActivateOrbitCam(1.0f, 10.0f));
    Tween::FieldOfView(*mainCam, 50.0f, 1.0f);
    SplashInWater();

    // The player's race ends in the water.
    StartRoutine("ShowContinueButton", ShowContinueButton(2.0f, false));
}

void PlayerScript::HitObstacle() {
    // At super speed Stumble returns false and the obstacle is not felt at all.
    if (Stumble()) PlayHaptic(HapticType::LightImpact);
}

void PlayerScript::TakePowerup(platform::GameObject& powerup) {
    PlayHaptic(HapticType::Failure);
    BeginSuperSpeed(powerup);
    if (race->emojisHappy.size() >= 3) ShowEmoji(race->emojisHappy[2]);
}

void PlayerScript::CrowdReveal() {
    track::Track* trackDesc = LiveTrack();
    if (!trackDesc) return;
    for (const auto& crowd : {trackDesc->crowd1, trackDesc->crowd2}) {
        // A track may have one crowd, both or none.
        if (!crowd) continue;
        for (props::PersonCrowd* person : crowd->GetComponentsInChildren<props::PersonCrowd>(true)) person->StartAnimations();
    }
}

void PlayerScript::CrossFinishLine() {
    // A second touch of the line must not take another finishing place.
    if (finishedRace) return;
    // The sensor normally reveals the crowd first; this covers a runner who reaches the line
    // without having touched it.
    if (!finishSensorTriggered) CrowdReveal();
    SetActive(electricParticles, false);
    SetTrailEmitting(trailRend, false);
    SetActive(landingTarget, false);
    // Has to come before finishPosition is read below, since the place is taken in this call.
    const Vector3 standing = TakeFinishPlace();
    if (finishPosition <= 3) {
        if (track::Track* trackDesc = LiveTrack()) Restart(trackDesc->finishLineConfetti);
        PlayOneShot(confetti);
    }
    FinishPose();

    // Durations are multiplied by the time scale: at a scale of 0.5 the two second move is given
    // 1.0, which is still two real seconds for a tween that runs on scaled time.
    const float scale = platform::Time::timeScale();
    auto sequence = Tween::Sequence();
    // The model's local Y is its sideways offset, so it slides back to the middle of the runner
    // while the runner itself moves to its standing spot. The two are joined, and FinishSequence
    // follows once both are done.
    sequence.Append(Tween::LocalMoveY(character->transform(), 0.0f, 2.0f * scale));
    sequence.Join(Tween::Move(transform(), {standing.x, 0.0f, standing.z}, 2.0f * scale));
    // The callback captures this, so the sequence is linked to the runner's object.
    sequence.AppendCallback([this] { FinishSequence(); }).SetLink(gameObject());

    StartRoutine("ShowContinueButton", ShowContinueButton(4.0f * scale, finishPosition <= 3));
}

void PlayerScript::PopBalloon(platform::GameObject& balloon) {
    if (auto* b = balloon.GetComponentInParent<props::Balloon>()) b->ExplodeBalloon();
}

void PlayerScript::HitWall(platform::GameObject& wall) {
    PlayHaptic(HapticType::HeavyImpact);
    // The wall breaks for flying and super speed runners too, and it must be given the speed
    // before the knock-back below overwrites it.
    if (auto* exploder = wall.GetComponent<props::WallExploder>())
        exploder->ExplodeWall(transform().Forward(), static_cast<float>(currentSpeed));
    if (superSpeed || inAir) return;

    anim->SetTrigger("KnockedBack");
    // With speedTick 1 a unit takes two ticks, so the climb from -6 to 0 takes 12 ticks, or 0.2 s.
    // Meanwhile distanceTravelled shrinks.
    currentSpeed = -6;  // backwards until the ramp has climbed above zero again
    if (!race->emojisHit.empty()) ShowEmoji(RandomEntry(race->emojisHit));

    // AI runners nearby laugh at half of the crashes.
    const int n = OverlapAround(15.0f, track::MaskOf(track::LayerRunner));
    for (int i = 0; i < n; ++i) {
        // The query finds runners of both kinds, the player included; those without a
        // ComputerScript are skipped.
        auto* runner = queryHits_[static_cast<size_t>(i)]->gameObject()->GetComponentInParent<ComputerScript>();
        if (!runner) continue;
        if (platform::Random::Range(0, 9) >= 5) runner->DisplayLaughEmoji();
    }
}

void PlayerScript::EnterFinishSensor() {
    // The flag also tells CrossFinishLine that the crowd is already moving.
    if (finishSensorTriggered) return;
    CrowdReveal();
    finishSensorTriggered = true;
    if (CameraOrbit* orbit = Orbit()) orbit->advancedCamera = false;
    const float scale = platform::Time::timeScale();
    // Both axes share one duration and a linear ease, so the camera travels in a straight line.
    Tween::LocalMoveX(theCamera->transform(), -5.0f, scale).SetEase(platform::Ease::Linear);
    Tween::LocalMoveZ(theCamera->transform(), -30.0f, scale).SetEase(platform::Ease::Linear);
    if (track::RaceCalls* game = Game()) game->PlayEndCheers();
}

}  // namespace runners
