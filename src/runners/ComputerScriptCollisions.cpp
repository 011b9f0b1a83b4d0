// An AI runner's contacts: landing on the road, bumping another AI runner (and being pushed),
// and the surfaces that put it out of the race. AI runners never play haptics.
#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "platform/visual/TrailRenderer.h"
#include "runners/ComputerScript.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"
#include "track/TrackPath.h"

using namespace platform;

namespace runners {

namespace {
constexpr float kLandingMarkerRadius = 100.0f;
constexpr float kLandingSideBias = 0.1f;  // taken off the offset across the road in a marked window
constexpr int kBumpSpeed = 30;  // a bump needs at least this speed
}  // namespace

void ComputerScript::OnCollisionEnter(const Collision& collision) {
    if (!race || !race->raceStarted) return;
    GameObject* other = collision.gameObject.get();
    if (!other) return;
    switch (other->layer) {
        case track::LayerRoad: LandOnTrack(); break;
        case track::LayerRunner: Bump(*other); break;
        case track::LayerOut: KnockedOut(); break;
        default: break;
    }
}

void ComputerScript::LandOnTrack() {
    // Right after a launch the body may still touch the road: that is no landing.
    if (!inAir || justLaunched || inWater || finishedRace) return;
    justPushed = false;
    SetTrailEmitting(trailRendPushed, false);
    PlayOneShot(land);
    // Undo the tilt of a push.
    if (LandOnPath(kLandingMarkerRadius, kLandingSideBias) && character)
        character->transform().SetLocalEulerAngles({0, 0, 90});
}

void ComputerScript::Bump(GameObject& other) {
    if (justBumped || inAir) return;
    auto* victim = other.GetComponent<ComputerScript>();
    // Only AI runners get pushed, and not while they are in super speed.
    if (!victim || victim->superSpeed || currentSpeed < kBumpSpeed) return;

    justBumped = true;
    const Vector3 mine = character ? character->transform().Position() : transform().Position();
    const Vector3 theirs = victim->character ? victim->character->transform().Position() : other.transform().Position();
    // Two characters at one point give the zero vector: the victim goes straight up.
    victim->GetPushed((theirs - mine).normalized());

    hitParticles->transform().SetPosition({theirs.x, 0.75f, theirs.z});
    Restart(hitParticles);
    if (Random::Range(0, 1) == 1) {
        const bool bubbleUp = emojiBubble->activeSelf();
        if (race && !race->emojisEvil.empty() && !bubbleUp)
            ShowEmoji(race->emojisEvil[static_cast<size_t>(Random::Range(0, static_cast<int>(race->emojisEvil.size()) - 1))]);
    }
    PlayOneShot(punch);
    StartRoutine("SwitchJustBumped", SwitchJustBumped());
}

void ComputerScript::GetPushed(Vector3 direction) {
    inAir = true;
    justLaunched = true;
    justPushed = true;
    rotateBy = 0.0f;
    foundTrackAgain = false;
    const float a = Random::Range(45.0f, 65.0f);
    const float b = Random::Range(15.0f, 25.0f);
    const float c = Random::Range(45.0f, 65.0f);
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
    rb->AddForce({direction.x * a, b, direction.z * c}, ForceMode::Impulse);
    StartRoutine("SwitchJustLaunched", SwitchJustLaunched());
    anim->SetBool("IsFalling", true);
    anim->SetBool("IsRolling", false);
    rb->SetUseGravity(true);
    character->transform().SetLocalEulerAngles({0, -30, 90});
    // It drifts to the middle of the road while it flies.
    Tween::LocalMoveY(character->transform(), 0.0f, 2.0f);
    SetActive(electricParticles, false);
    SetTrailEmitting(trailRend, false);
    SetActive(magicPoof, false);
    SetTrailEmitting(trailRendPushed, true);
}

void ComputerScript::KnockedOut() {
    StopEffects();
    KnockOutBody();
}

Routine ComputerScript::SwitchJustBumped() {
    co_await Wait(4.0f);
    justBumped = false;
}

void ComputerScript::SwitchOffJustBumped() { justBumped = false; }

}  // namespace runners
