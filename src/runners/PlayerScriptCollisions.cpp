// The player's collisions: landing on the road, bumping AI runners, and surfaces that put the
// runner out of the race.
#include <algorithm>

#include "game/GameManager.h"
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
#include "runners/RunnerLayers.h"
#include "track/TrackMarker.h"
#include "track/TrackPath.h"

using platform::HapticType;
using platform::Mathf;
using platform::Tween;
using platform::Vector3;

namespace {

constexpr float markerSearchRadius = 110.0f;
constexpr int bumpSpeed = 30;

}  // namespace

void PlayerScript::OnCollisionEnter(const platform::Collision& collision) {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->raceStarted || !collision.gameObject) return;
    platform::GameObject& other = *collision.gameObject;
    switch (other.layer) {
    case runners::LayerRoad: LandOnTrack(); break;
    case runners::LayerRunner: Bump(other); break;
    case runners::LayerOut: KnockedOut(); break;
    default: break;
    }
}

void PlayerScript::LandOnTrack() {
    // A touch while the launch is still fresh is the trampoline's own road, not a landing.
    if (!inAir || justLaunched || inWater || finishedRace) return;
    countTime = false;
    StopLandingTarget();
    PlayHaptic(HapticType::MediumImpact);
    PlayOneShot(land);
    if (!pathway) return;

    platform::Transform& self = transform();
    const Vector3 here = self.Position();

    // Bound the closest-point search by the track markers in reach.
    markerIndices_.clear();
    for (platform::Collider* c : platform::Physics::OverlapSphere(here, markerSearchRadius,
                                                                 runners::MaskOf(runners::LayerTrackMarker))) {
        if (auto* marker = c->gameObject()->GetComponentInParent<track::TrackMarker>())
            markerIndices_.push_back(marker->myPointIndex);
    }
    track::PointAndDistance closest;
    if (markerIndices_.size() >= 2) {
        std::sort(markerIndices_.begin(), markerIndices_.end());
        const VertexWindow window = LandingWindow(markerIndices_.front(), markerIndices_.back(), pathway->VertexCount());
        closest = pathway->GetClosestPointAndDistanceOnPathWithLimits(here, window.lo, window.hi);
    } else {
        closest = pathway->GetClosestPointAndDistanceOnPath(here);
    }
    distanceTravelled = closest.distance;

    // Keep the place across the road while the body goes back onto the path.
    float side = Vector3::Distance(here, closest.point);
    if (rightTest && leftTest &&
        Vector3::Distance(rightTest->transform().Position(), closest.point) <
            Vector3::Distance(leftTest->transform().Position(), closest.point))
        side = -side;
    if (character) {
        platform::Transform& model = character->transform();
        Vector3 lp = model.LocalPosition();
        lp.y = Mathf::Clamp(side + lp.y, -4.5f, 4.5f);
        model.SetLocalPosition(lp);
    }

    inAir = false;
    if (anim) {
        anim->SetBool("IsFalling", false);
        anim->SetBool("IsRolling", true);
    }
    // In slow motion the camera keeps its own view.
    if (platform::Time::timeScale() > 0.9f)
        if (CameraOrbit* orbit = Orbit()) orbit->advancedCamera = true;
    if (rb) {
        rb->SetUseGravity(false);
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
}

void PlayerScript::Bump(platform::GameObject& other) {
    // The player's runner pushes AI runners; nobody pushes the player.
    if (justBumped || inAir) return;
    auto* runner = other.GetComponent<ComputerScript>();
    if (!runner || runner->superSpeed || currentSpeed < bumpSpeed) return;

    justBumped = true;
    const Vector3 theirs = runner->character ? runner->character->transform().Position() : other.transform().Position();
    const Vector3 ours = character ? character->transform().Position() : transform().Position();
    runner->GetPushed((theirs - ours).normalized());

    if (hitParticles) {
        hitParticles->transform().SetPosition({theirs.x, 0.75f, theirs.z});
        Restart(hitParticles);
    }
    GameManager* gm = GameManager::instance;
    if (platform::Random::Range(0, 1) == 1 && !gm->emojisEvil.empty())
        ShowEmoji(gm->emojisEvil[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(gm->emojisEvil.size()) - 1))]);
    PlayHaptic(HapticType::MediumImpact);
    PlayOneShot(punch);
    StartRoutine("SwitchJustBumped", SwitchJustBumped());
}

PlayerScript::VertexWindow PlayerScript::LandingWindow(int lo, int hi, int vertexCount) {
    if (hi - lo <= 10) {
        hi = std::min(hi + 5, vertexCount);
        lo = std::max(lo - 5, 1);
    }
    return {lo, hi};
}

platform::Routine PlayerScript::SwitchJustBumped() {
    co_await platform::Wait(2.0f);
    justBumped = false;
}

void PlayerScript::KnockedOut() {
    if (rb) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
        rb->SetCollisionDetectionMode(platform::CollisionDetectionMode::ContinuousSpeculative);
        rb->SetIsKinematic(true);
    }
    if (anim) anim->Play("Upset", 0);
    PlayHaptic(HapticType::HeavyImpact);
    SetActive(electricParticles, false);
    SetTrailEmitting(false);
    // Behind every runner still racing.
    inWater = true;
    distanceTravelled = 1.0f;
    if (anim) {
        anim->SetBool("IsRunning", false);
        anim->SetBool("IsFalling", false);
        anim->SetBool("IsRolling", false);
    }
    TweenCameraTo({0.0f, 25.0f, 90.0f}, {-6.0f, 0.0f, -20.0f}, 1.0f);
    StartRoutine("ActivateOrbitCam", ActivateOrbitCam(1.0f, 10.0f));
    if (mainCam) Tween::FieldOfView(*mainCam, 50.0f, 1.0f);
    StartRoutine("ShowContinueButton", ShowContinueButton(2.0f, false));
}
