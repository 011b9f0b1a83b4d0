// What an AI runner does when it enters a trigger volume: trampolines, water, obstacles,
// powerups, the finish line, balloons and walls. Quieter than the player's runner: no haptics,
// no camera, no landing marker, no end screen; at a launch it chooses where to fly.
#include <algorithm>

#include "game/GameManager.h"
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
#include "runners/RunnerLayers.h"
#include "track/Track.h"
#include "track/TrackPath.h"

using namespace platform;
using namespace runners;

namespace {
constexpr Vector3 kCharacterUpright{0, 0, 90};

// Launch values of the two trampoline kinds.
struct LaunchKind {
    Vector3 splashScale;
    Vector3 splashPosition;
    float forceFactor;
};
constexpr LaunchKind kSmallLaunch{{3, 3, 3}, {0, 0.1f, 0}, 1.0f};
constexpr LaunchKind kBigLaunch{{6, 6, 6}, {0, 1.5f, 0}, 1.4f};

const SpritePtr* RandomSprite(const std::vector<SpritePtr>& sprites) {
    if (sprites.empty()) return nullptr;
    return &sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size()) - 1))];
}
}  // namespace

void ComputerScript::OnTriggerEnter(Collider& other) {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->raceStarted) return;
    GameObject& what = *other.gameObject();
    // The AI has no response to the finish sensor box (layer 22).
    switch (what.layer) {
        case LayerSmallTrampoline: Launch(what, false); break;
        case LayerBigTrampoline: Launch(what, true); break;
        case LayerWater: EnterWater(); break;
        case LayerObstacle: HitObstacle(); break;
        case LayerPowerup: TakePowerup(what); break;
        case LayerFinishLine: CrossFinishLine(); break;
        case LayerBalloon: PopBalloon(what); break;
        case LayerWall: HitWall(what); break;
        default: break;
    }
}

void ComputerScript::Launch(GameObject& trampoline, bool big) {
    if (justLaunched || inWater) return;
    const LaunchKind& kind = big ? kBigLaunch : kSmallLaunch;
    justPushed = false;

    if (trampolineSplash) {
        trampolineSplash->SetActive(false);
        trampolineSplash->transform().SetLocalScale(kind.splashScale);
        trampolineSplash->transform().SetLocalPosition(kind.splashPosition);
        trampolineSplash->SetActive(true);
    }

    inAir = true;
    justLaunched = true;
    if (big) targetLocked = false;
    rotateBy = 0.0f;
    foundTrackAgain = false;

    if (rb) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
        // Local -X is up in the runner's frame.
        rb->AddRelativeForce(Vector3{-1, 0, 0} * (jumpForce * kind.forceFactor), ForceMode::Impulse);
    }
    StartRoutine("SwitchJustLaunched", SwitchJustLaunched());
    if (anim) {
        anim->SetBool("IsFalling", true);
        anim->SetBool("IsRolling", false);
    }
    if (character) Tween::LocalMoveY(character->transform(), 0.0f, 5.0f);
    if (auto* script = trampoline.GetComponentInParent<TrampolineScript>()) script->Bounce();
    if (rb) rb->SetUseGravity(true);

    if (!big) {
        if (character) character->transform().SetLocalEulerAngles(kCharacterUpright);
        ChooseAirTargetSmall();
    } else {
        ChooseAirTargetBig();
        const GameManager* gm = GameManager::instance;
        if (gm && gm->emojisHappy.size() >= 2) ShowEmoji(gm->emojisHappy[static_cast<size_t>(Random::Range(0, 1))]);
    }
}

void ComputerScript::ChooseAirTargetSmall() {
    const GameManager* gm = GameManager::instance;
    const float total = gm ? gm->totalDistance : 0.0f;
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
        const int n = OverlapAround(jumpDetectionDistance, static_cast<int>(MaskOf(LayerBigTrampoline)));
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
    const int n = OverlapAround(jumpDetectionDistance, static_cast<int>(MaskOf(LayerBigTrampoline)));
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
    GameManager* gm = GameManager::instance;
    inWater = true;
    StopEffects();
    // Fallen runners queue up behind everyone, in the order they fell.
    if (gm) {
        distanceTravelled = gm->waterPosDistance;
        gm->waterPosDistance += 0.1f;
    }
    if (anim) {
        anim->SetBool("IsSwimming", true);
        anim->SetBool("IsFalling", false);
        anim->SetBool("IsRolling", false);
    }
    if (rb) {
        rb->SetUseGravity(false);
        rb->SetVelocity(Vector3::zero());
    }
    Tween::LocalMoveY(transform(), -1.88f, 2.0f);
    if (character) character->transform().SetLocalEulerAngles(kCharacterUpright);

    const Vector3 p = transform().Position();
    if (gm && gm->waterSplash) {
        gm->waterSplash->transform().SetPosition({p.x, -1.6f, p.z});
        gm->waterSplash->SetActive(false);
        gm->waterSplash->SetActive(true);
    }
    PlayOneShot(splash);
    if (gm && gm->waterRipplesPrefab)
        scene().Instantiate(gm->waterRipplesPrefab, {p.x + 0.1f, -1.6f, p.z + 0.1f}, gm->waterRipplesPrefab.rotation);
}

void ComputerScript::HitObstacle() {
    if (superSpeed) return;
    if (anim) anim->SetTrigger("Stumble");
    currentSpeed = 1;
    PlayOneShot(stepHit);
}

void ComputerScript::TakePowerup(GameObject& powerup) {
    if (justTeleported || justPushed) return;
    if (superSpeed) StopRoutine(speedCoroutine);
    PlayOneShot(speedup, 0.5f);
    superSpeed = true;
    speedCoroutine = StartRoutine("ActivateSuperSpeed", ActivateSuperSpeed(3.5f));
    Restart(magicPoof);
    Restart(electricParticles);
    SetTrailEmitting(trailRend, true);
    SetTrailEmitting(trailRendPushed, false);
    if (auto* script = powerup.GetComponentInParent<PowerupScript>()) script->Taken();
    const GameManager* gm = GameManager::instance;
    if (gm && gm->emojisHappy.size() >= 3) ShowEmoji(gm->emojisHappy[2]);
}

void ComputerScript::CrossFinishLine() {
    if (finishedRace) return;
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    finishedRace = true;
    StopEffects();
    gm->finishedPosition += 1;
    finishPosition = gm->finishedPosition;

    track::Track* track = gm->CurrentTrack();
    // The podium board shows the first three.
    if (finishPosition <= 3) {
        float* slots[] = {&gm->firstPosition, &gm->secondPosition, &gm->thirdPosition};
        *slots[finishPosition - 1] = gm->totalDistance;
        if (track) {
            Ref<TextRenderer>* names[] = {&track->firstName, &track->secondName, &track->thirdName};
            Ref<SpriteRenderer>* flags[] = {&track->flag1, &track->flag2, &track->flag3};
            if (*names[finishPosition - 1] && myName) (*names[finishPosition - 1])->text = myName->text;
            if (*flags[finishPosition - 1] && flag) (*flags[finishPosition - 1])->sprite = flag->sprite;
        }
    }
    distanceTravelled = gm->totalDistance;

    // Each place has its own standing spot; without one the runner stops where it is.
    Transform& t = transform();
    Vector3 standing = t.Position();
    if (const platform::GameObject* spot = track ? track->FinishSpot(finishPosition) : nullptr)
        standing = spot->transform().Position();

    if (inAir) {
        inAir = false;
        if (anim) {
            anim->SetBool("IsFalling", false);
            anim->SetBool("IsRolling", true);
        }
        if (rb) rb->SetUseGravity(false);
    }
    if (anim) anim->SetFloat("RunSpeed", 12.5f);
    if (rb) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    if (character) character->transform().SetLocalEulerAngles(kCharacterUpright);
    t.SetEulerAngles({0, t.EulerAngles().y, -90});
    const Vector3 p = t.Position();
    t.SetPosition({p.x, 0, p.z});

    // Two seconds of game time, whatever the time scale.
    TweenSequence sequence = Tween::Sequence();
    if (character) sequence.Append(Tween::LocalMoveY(character->transform(), 0.0f, 2.0f));
    sequence.Join(Tween::Move(t, {standing.x, 0, standing.z}, 2.0f))
        .AppendCallback([this] { FinishSequence(); })
        .SetLink(gameObject());
}

void ComputerScript::PopBalloon(GameObject& balloon) {
    if (auto* script = balloon.GetComponentInParent<Balloon>()) script->ExplodeBalloon();
}

void ComputerScript::HitWall(GameObject& wall) {
    if (auto* exploder = wall.GetComponentInParent<WallExploder>())
        exploder->ExplodeWall(transform().Forward(), static_cast<float>(currentSpeed));
    if (superSpeed || inAir) return;
    if (anim) anim->SetTrigger("KnockedBack");
    currentSpeed = -6;
    const GameManager* gm = GameManager::instance;
    if (gm) {
        if (const SpritePtr* hit = RandomSprite(gm->emojisHit)) ShowEmoji(*hit);
    }
    // Runners nearby laugh; this runner is among them, but its own bubble is already up.
    const int n = OverlapAround(15.0f, static_cast<int>(MaskOf(LayerRunner)));
    for (int i = 0; i < n; ++i) {
        GameObject* near = queryHits_[static_cast<size_t>(i)]->gameObject();
        if (auto* ai = near->GetComponentInParent<ComputerScript>()) {
            if (Random::Range(0, 9) <= 4) ai->DisplayLaughEmoji();
        } else if (auto* player = near->GetComponentInParent<PlayerScript>()) {
            player->DisplayLaughEmoji();
        }
    }
}

Routine ComputerScript::SwitchJustLaunched() {
    co_await Wait(0.5f);
    justLaunched = false;
    // A launch that could not lift the runner (a runner coming down on it took the impulse)
    // leaves it on the road, whose touch came while the launch was fresh: that is its landing.
    const Collider* body = character ? character->GetComponent<Collider>() : nullptr;
    if (inAir && body && body->IsTouchingLayers(MaskOf(LayerRoad))) LandOnTrack();
}
