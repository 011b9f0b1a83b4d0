// What an AI runner does when it enters a trigger volume: trampolines, water, obstacles,
// powerups, the finish line, balloons and walls. Quieter than the player's runner: no haptics,
// no camera, no landing marker, no end screen; at a launch it chooses where to fly.
#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/TrailRenderer.h"
#include "props/Balloon.h"
#include "props/PowerupScript.h"
#include "props/TrampolineScript.h"
#include "props/WallExploder.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "track/RaceState.h"
#include "track/RunnerLayers.h"
#include "track/Track.h"
#include "track/TrackPath.h"

using namespace platform;

namespace runners {

namespace {
constexpr Vector3 kCharacterUpright{0, 0, 90};

// Launch values of the two trampoline kinds.
constexpr Runner::TrampolineLaunch kSmallLaunch{{3, 3, 3}, {0, 0.1f, 0}, 1.0f};
constexpr Runner::TrampolineLaunch kBigLaunch{{6, 6, 6}, {0, 1.5f, 0}, 1.4f};
// The model is back in the middle of the road this long after a launch.
constexpr float kCentreTime = 5.0f;

const SpritePtr* RandomSprite(const std::vector<SpritePtr>& sprites) {
    if (sprites.empty()) return nullptr;
    return &sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size()) - 1))];
}
}  // namespace

void ComputerScript::OnTriggerEnter(Collider& other) {
    if (!race || !race->raceStarted) return;
    GameObject& what = *other.gameObject();
    // The AI has no response to the finish sensor box (layer 22).
    switch (what.layer) {
        case track::LayerSmallTrampoline: Launch(what, false); break;
        case track::LayerBigTrampoline: Launch(what, true); break;
        case track::LayerWater: EnterWater(); break;
        case track::LayerObstacle: HitObstacle(); break;
        case track::LayerPowerup: TakePowerup(what); break;
        case track::LayerFinishLine: CrossFinishLine(); break;
        case track::LayerBalloon: PopBalloon(what); break;
        case track::LayerWall: HitWall(what); break;
        default: break;
    }
}

void ComputerScript::Launch(GameObject& trampoline, bool big) {
    if (justLaunched || inWater) return;
    justPushed = false;
    ShowTrampolineSplash(big ? kBigLaunch : kSmallLaunch);
    if (big) targetLocked = false;
    rotateBy = 0.0f;
    foundTrackAgain = false;
    LaunchBody(big ? kBigLaunch : kSmallLaunch);
    LeaveTrampoline(trampoline, big, kCentreTime);

    if (!big) {
        ChooseAirTargetSmall();
    } else {
        ChooseAirTargetBig();
        if (race && race->emojisHappy.size() >= 2) ShowEmoji(race->emojisHappy[static_cast<size_t>(Random::Range(0, 1))]);
    }
}

void ComputerScript::ChooseAirTargetSmall() {
    const float total = race ? race->totalDistance : 0.0f;
    // Near the end of the race the AI just flies on.
    if (!smartAirAI || distanceTravelled > 0.85f * total) {
        targetLocked = false;
        return;
    }
    const Vector3 p = transform().Position();
    const track::TrackPath* path = Path();
    const std::vector<int>& markers = MarkersWithin(jumpDetectionDistance);
    if (!markers.empty() && path) {
        // Only the farthest marker counts: aim at the path segment that ends at its vertex.
        const int m = markers.back();
        const track::PointAndDistance c = path->GetClosestPointAndDistanceOnPathWithLimits(p, m - 1, m);
        if (c.distance - distanceTravelled >= jumpThresholdDistance) {
            targetLocked = true;
            targetPosition = c.point;
            targetPoint = m;
            return;
        }
        if (!smartSuperAirAI) {
            targetLocked = false;
            return;
        }
        // Not far enough along the road: a big trampoline well away may be worth the flight.
        targetLocked = false;
        const int n = OverlapAround(jumpDetectionDistance, static_cast<int>(track::MaskOf(track::LayerBigTrampoline)));
        for (int i = 0; i < n; ++i) {
            const Vector3 t = queryHits_[static_cast<size_t>(i)]->transform().Position();
            if (Vector3::Distance(p, t) >= 100.0f && distanceTravelled <= 0.75f * total) {
                targetPosition = t;
                targetLocked = true;
                targetPoint = -1;
                return;
            }
            targetLocked = false;
        }
        return;
    }
    targetLocked = false;
    if (!smartSuperAirAI) return;
    const int n = OverlapAround(jumpDetectionDistance, static_cast<int>(track::MaskOf(track::LayerBigTrampoline)));
    for (int i = 0; i < n; ++i) {
        const Vector3 t = queryHits_[static_cast<size_t>(i)]->transform().Position();
        if (Vector3::Distance(p, t) - distanceTravelled >= jumpThresholdDistance) {
            targetPosition = t;
            targetLocked = true;
            targetPoint = -1;
            return;
        }
        targetLocked = false;
    }
}

void ComputerScript::ChooseAirTargetBig() {
    // targetLocked was cleared by the launch. A big launch aims at any distance.
    if (!smartAirAI) return;
    const track::TrackPath* path = Path();
    const std::vector<int>& markers = MarkersWithin(225.0f);
    if (markers.empty() || !path) return;
    const int m = markers.back();
    targetPosition = path->GetClosestPointAndDistanceOnPathWithLimits(transform().Position(), m - 1, m).point;
    targetLocked = true;
    targetPoint = m;
}

void ComputerScript::EnterWater() {
    StopEffects();
    SinkInWater();
    character->transform().SetLocalEulerAngles(kCharacterUpright);
    SplashInWater();
}

void ComputerScript::HitObstacle() { Stumble(); }

void ComputerScript::TakePowerup(GameObject& powerup) {
    if (justTeleported || justPushed) return;
    BeginSuperSpeed(powerup);
    SetTrailEmitting(trailRendPushed, false);
    if (race && race->emojisHappy.size() >= 3) ShowEmoji(race->emojisHappy[2]);
}

void ComputerScript::CrossFinishLine() {
    if (finishedRace) return;
    StopEffects();
    const Vector3 standing = TakeFinishPlace();
    StopBody();
    FinishPose();
    Transform& t = transform();
    t.SetEulerAngles({0, t.EulerAngles().y, -90});
    const Vector3 p = t.Position();
    t.SetPosition({p.x, 0, p.z});

    // Two seconds of game time, whatever the time scale.
    TweenSequence sequence = Tween::Sequence();
    sequence.Append(Tween::LocalMoveY(character->transform(), 0.0f, 2.0f));
    sequence.Join(Tween::Move(t, {standing.x, 0, standing.z}, 2.0f))
        .AppendCallback([this] { FinishSequence(); })
        .SetLink(gameObject());
}

void ComputerScript::PopBalloon(GameObject& balloon) {
    if (auto* script = balloon.GetComponentInParent<props::Balloon>()) script->ExplodeBalloon();
}

void ComputerScript::HitWall(GameObject& wall) {
    if (auto* exploder = wall.GetComponentInParent<props::WallExploder>())
        exploder->ExplodeWall(transform().Forward(), static_cast<float>(currentSpeed));
    if (superSpeed || inAir) return;
    anim->SetTrigger("KnockedBack");
    currentSpeed = -6;
    if (race) {
        if (const SpritePtr* hit = RandomSprite(race->emojisHit)) ShowEmoji(*hit);
    }
    // Runners nearby laugh; this runner is among them, but its own bubble is already up.
    const int n = OverlapAround(15.0f, static_cast<int>(track::MaskOf(track::LayerRunner)));
    for (int i = 0; i < n; ++i) {
        GameObject* near = queryHits_[static_cast<size_t>(i)]->gameObject();
        if (auto* ai = near->GetComponentInParent<ComputerScript>()) {
            if (Random::Range(0, 9) <= 4) ai->DisplayLaughEmoji();
        } else if (auto* player = near->GetComponentInParent<PlayerScript>()) {
            player->DisplayLaughEmoji();
        }
    }
}

}  // namespace runners
