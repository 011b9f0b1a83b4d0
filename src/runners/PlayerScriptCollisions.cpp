// The player's collisions: landing on the road, bumping AI runners, and surfaces that put the
// runner out of the race.
#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/visual/Camera.h"
#include "runners/CameraOrbit.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"
#include "track/TrackMarker.h"
#include "track/TrackPath.h"

using platform::HapticType;
using platform::Mathf;
using platform::Tween;
using platform::Vector3;

namespace runners {

namespace {

constexpr float markerSearchRadius = 110.0f;
// The lowest speed that pushes: at 29 a touch does nothing, at 30 it does.
constexpr int bumpSpeed = 30;

}  // namespace

void PlayerScript::OnCollisionEnter(const platform::Collision& collision) {
    // The responses below, Bump among them, use race without checking it again.
    if (!race || !race->raceStarted || !collision.gameObject) return;
    platform::GameObject& other = *collision.gameObject;
    switch (other.layer) {
    case track::LayerRoad: LandOnTrack(); break;
    case track::LayerRunner: Bump(other); break;
    case track::LayerOut: KnockedOut(); break;
    default: break;
    }
}

void PlayerScript::LandOnTrack() {
    // A touch while the launch is still fresh is the trampoline's own road, not a landing.
    if (!inAir || justLaunched || inWater || finishedRace) return;
    // Stops the flight clock; timer keeps its last value.
    countTime = false;
    StopLandingTarget();
    PlayHaptic(HapticType::MediumImpact);
    PlayOneShot(land);
    // When no landing on the path results, the camera's view is left as it is.
    if (!LandOnPath(markerSearchRadius, 0.0f)) return;
    // In slow motion the camera keeps its own view.
    if (platform::Time::timeScale() > 0.9f)
        if (CameraOrbit* orbit = Orbit()) orbit->advancedCamera = true;
}

void PlayerScript::Bump(platform::GameObject& other) {
    // The player's runner pushes AI runners; nobody pushes the player.
    if (justBumped || inAir) return;
    auto* runner = other.GetComponent<ComputerScript>();
    // A touch refused here doesn't set justBumped, so the next one can still push.
    if (!runner || runner->superSpeed || currentSpeed < bumpSpeed) return;

    justBumped = true;
    // The models are compared, not the runners' objects, because steering slides the player's
    // model across the road while its object keeps to the path. Without a model the object's
    // position stands in.
    const Vector3 theirs = runner->character ? runner->character->transform().Position() : other.transform().Position();
    const Vector3 ours = character ? character->transform().Position() : transform().Position();
    // A unit vector from the player toward the other runner, so the distance between them doesn't
    // affect the push.
    runner->GetPushed((theirs - ours).normalized());

    hitParticles->transform().SetPosition({theirs.x, 0.75f, theirs.z});
    Restart(hitParticles);
    // The integer Range includes its upper end, so this is an even chance, and the index below
    // stops at size - 1 to stay within the list.
    if (platform::Random::Range(0, 1) == 1 && !race->emojisEvil.empty())
        ShowEmoji(race->emojisEvil[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(race->emojisEvil.size()) - 1))]);
    PlayHaptic(HapticType::MediumImpact);
    PlayOneShot(punch);
    StartRoutine("SwitchJustBumped", SwitchJustBumped());
}


// Holds off further bumps for two seconds. Setup stops this routine, so it has to clear the flag
// itself.
platform::Routine PlayerScript::SwitchJustBumped() {
    co_await platform::Wait(2.0f);
    justBumped = false;
}

void PlayerScript::KnockedOut() {
    PlayHaptic(HapticType::HeavyImpact);
    SetActive(electricParticles, false);
    SetTrailEmitting(trailRend, false);
    KnockOutBody();
    TweenCameraTo({0.0f, 25.0f, 90.0f}, {-6.0f, 0.0f, -20.0f}, 1.0f);
    // The one-second delay matches the camera tween above, so circling starts as that move ends.
    StartRoutine("ActivateOrbitCam", ActivateOrbitCam(1.0f, 10.0f));
    Tween::FieldOfView(*mainCam, 50.0f, 1.0f);
    // Passes false for didWin, so the end screen comes up after two seconds as a loss.
    StartRoutine("ShowContinueButton", ShowContinueButton(2.0f, false));
}

}  // namespace runners
