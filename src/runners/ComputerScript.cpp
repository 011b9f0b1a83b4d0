// The AI runner's frame step, set-up, start and pacing.
#include "runners/ComputerScript.h"

#include <algorithm>

#include "game/GameManager.h"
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
#include "runners/RunnerLayers.h"
#include "track/TrackMarker.h"
#include "track/TrackPath.h"

using namespace platform;
using namespace runners;

namespace {
// The upright stance of the model inside the rolled runner frame.
constexpr Vector3 kCharacterUpright{0, 0, 90};
}  // namespace

ComputerScript::ComputerScript() {
    RegisterCall("SwitchOffJustBumped", &ComputerScript::SwitchOffJustBumped);
    RegisterCall("ResetIsMoving", &ComputerScript::ResetIsMoving);
    RegisterCall("ResetIsMoving2", &ComputerScript::ResetIsMoving2);
    RegisterCall("FinishSequence", &ComputerScript::FinishSequence);
    RegisterCall("DisplayLaughEmoji", &ComputerScript::DisplayLaughEmoji);
    RegisterCall("DisplayTeaseEmoji", &ComputerScript::DisplayTeaseEmoji);
    queryHits_.resize(64);
    markerIndices_.reserve(64);
}

void ComputerScript::Start() {
    mainCam = Camera::main();
    audioSource = GetComponent<AudioSource>();
}

void ComputerScript::Update() {
    const float dt = Time::deltaTime();
    // No pause test here: a paused game has time scale 0, so the motion stands still while
    // the ramp, which counts frames, still runs.
    SpeedRamp();

    const GameManager* gm = GameManager::instance;
    if (gm && gm->raceStarted) {
        if (inAir || finishedRace) {
            // A finished runner is moved only by its finish tweens; a pushed one just flies.
            if (!inWater && !finishedRace && !justPushed) FlightStep(dt);
        } else if (!inWater) {
            GroundStep(dt);
        }
    }
    UpdateShadow();
    GroundPin();
    FaceLabel();
}

void ComputerScript::SpeedRamp() {
    // One unit toward topSpeed every (speedTick + 1) frames: counted in frames, not seconds.
    if (currentSpeed < topSpeed) {
        if (speedTickCount < speedTick) {
            ++speedTickCount;
        } else {
            ++currentSpeed;
            speedTickCount = 0;
        }
    }
    if (currentSpeed > topSpeed) {
        if (speedTickCount < speedTick) {
            ++speedTickCount;
        } else {
            --currentSpeed;
            speedTickCount = 0;
        }
    }
    if (!finishedRace && anim) anim->SetFloat("RunSpeed", static_cast<float>(currentSpeed));
}

void ComputerScript::GroundStep(float dt) {
    const track::TrackPath* path = Path();
    if (!path) return;
    Transform& t = transform();
    distanceTravelled += dt * static_cast<float>(currentSpeed);
    const float f = Mathf::Clamp01(dt * 10.0f);
    // The AI runner swings toward the path point by spherical interpolation of the position
    // vectors, as it always has; the player's runner moves in a straight line instead.
    t.SetPosition(Vector3::Slerp(t.Position(), path->PointAtDistance(distanceTravelled, end), f));
    t.SetRotation(Quaternion::Slerp(t.Rotation(), path->RotationAtDistance(distanceTravelled, end), f));

    SidewaysDecision();

    const Vector3 e = t.EulerAngles();
    t.SetEulerAngles({0, e.y, -90});
    Lean(dt);
}

void ComputerScript::Lean(float dt) {
    if (!character) return;
    Transform& ct = character->transform();
    // The offset is sampled every fifth frame; the tilt starts from upright each frame.
    if (rotationClick > 4) {
        const float y = ct.LocalPosition().y;
        changeX = previousXPos - y;
        previousXPos = y;
        rotationClick = 0;
    }
    ct.SetLocalEulerAngles(Vector3::Lerp(kCharacterUpright, {changeX * 100.0f, 0, 90}, dt * 5.0f));
    ++rotationClick;
}

void ComputerScript::UpdateShadow() {
    if (!shadow) return;
    Transform& st = shadow->transform();
    if (!inAir && !inWater) {
        st.SetLocalScale({0.15f, 0.2f, 0.15f});
        st.SetLocalPosition({0, shadowOffset, 0});
        return;
    }
    if (inWater) {
        shadow->SetActive(false);
        return;
    }
    if (!shadow->activeSelf()) shadow->SetActive(true);
    if (!character) return;
    const Transform& ct = character->transform();
    const float radius = Mathf::Clamp(st.LocalScale().x, 0.5f, 1.0f);
    const auto hit = Physics::SphereCast(ct.Position() + Vector3::up(), radius, -ct.Up(), 100.0f,
                                         static_cast<int>(MaskOf(LayerWater, LayerRoad)));
    if (!hit) return;  // no surface below: the shadow keeps its last placement
    const float d = hit->distance;
    st.SetLocalScale({Mathf::Clamp(d * shadowScaleFactor, 0.15f, 100.0f),
                      Mathf::Clamp(d * 1.2f * shadowScaleFactor, 0.2f, 100.0f),
                      Mathf::Clamp(d * shadowScaleFactor, 0.15f, 100.0f)});
    st.SetPosition(hit->point + Vector3{0, shadowOffset, 0});
}

void ComputerScript::GroundPin() {
    if (!rb || rb->useGravity() || inWater) return;
    Transform& t = transform();
    Vector3 p = t.Position();
    if (p.y != 0.0f) {
        p.y = 0.0f;
        t.SetPosition(p);
    }
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
}

void ComputerScript::FaceLabel() {
    if (!myName || !mainCam) return;
    const bool bubbleUp = emojiBubble && emojiBubble->activeSelf();
    if (!myName->enabled() && !bubbleUp) return;
    // The label's forward points away from the camera, so its text reads the right way round.
    Transform& lt = myName->transform();
    const Vector3 away = lt.Position() - mainCam->transform().Position();
    if (away.sqrMagnitude() > 1e-8f) lt.SetRotation(Quaternion::LookRotation(away, Vector3::up()));
}

void ComputerScript::Setup(int textureIndex) {
    GameManager* gm = GameManager::instance;
    Transform& t = transform();

    // 1. Nothing left running from the last race.
    StopAllRoutines();
    // The bump lock is cleared only by this race's own start call, never by a stale one.
    CancelInvoke("SwitchOffJustBumped");
    SetActive(emojiBubble, false);
    justPushed = false;
    if (myName) {
        myName->transform().SetLocalEulerAngles(Vector3::zero());
        myName->gameObject()->SetActive(false);
    }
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
        if (character) {
            Transform& ct = character->transform();
            const Vector3 lp = ct.LocalPosition();
            const float s = dR < dL ? -1.0f : 1.0f;
            ct.SetLocalPosition({0.01f, s * d0 + lp.y, lp.z});
        }
    }

    // 6. A different idle for everyone.
    if (anim) {
        anim->SetFloat("IdleSpeed", Random::Range(0.5f, 2.5f));
        anim->SetInteger("IdleRandom", Random::Range(0, 3));
    }

    // 7. Flags; AI runners can't bump during the first ten seconds (StartRace clears the lock).
    justBumped = true;
    justTeleported = false;
    // 8. Idle pose.
    BackOnTheRoad("Idle");

    // 9. A new name, shown at the start.
    if (myName) {
        if (gm && gm->nameGenObject) {
            if (auto* names = gm->nameGenObject->GetComponent<NameGenerator>()) myName->text = names->Next();
        }
        myName->SetEnabled(false);
        myName->transform().SetLocalPosition({0, 2.25f, 0});
    }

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
    const int trackLevel = gm ? gm->trackLevel : 0;
    smartAI = trackLevel >= 1 && Random::Range(0, 9) <= 7;
    if (trackLevel <= 0 || Random::Range(0, 9) > 4) {
        smartAirAI = false;
        smartSuperAirAI = false;
    } else {
        smartAirAI = true;
        // Aiming at big trampolines comes from the fourth track on.
        if (trackLevel > 3) smartSuperAirAI = Random::Range(0, 9) < 5;
    }
}

void ComputerScript::ResetBody() {
    if (character) {
        Transform& ct = character->transform();
        const Vector3 lp = ct.LocalPosition();
        ct.SetLocalPosition({lp.x, 0, lp.z});
    }
    rb = GetComponent<Rigidbody>();
    anim = GetComponentInChildren<Animator>();
    if (rb) {
        rb->SetUseGravity(false);
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    speedTick = 1;
    speedTickCount = 0;
    previousXPos = 0.0f;
    rotationClick = 0;
    changeX = 0.0f;
    rotateBy = 0.0f;
    isMoving = false;

    SetActive(magicPoof, false);
    superSpeed = false;
    SetActive(electricParticles, false);
    SetTrailEmitting(trailRend, false);
    SetTrailEmitting(trailRendPushed, false);
    if (character) character->transform().SetLocalEulerAngles(kCharacterUpright);
}

void ComputerScript::StartRace() {
    topSpeed = maxSpeed;
    currentSpeed = Random::Range(3, 10);
    if (anim) anim->SetBool("IsRunning", true);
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

void ComputerScript::EnableName() {
    if (!myName) return;
    myName->SetEnabled(true);
    myName->gameObject()->SetActive(true);
}

const track::TrackPath* ComputerScript::Path() const {
    if (pathway) return pathway.get();
    if (GameManager::instance && GameManager::instance->pathway) return GameManager::instance->pathway.get();
    return nullptr;
}

int ComputerScript::OverlapAround(float radius, int layerMask) {
    return Physics::OverlapSphereNonAlloc(transform().Position(), radius, queryHits_.data(),
                                          static_cast<int>(queryHits_.size()), layerMask);
}

const std::vector<int>& ComputerScript::MarkersWithin(float radius) {
    markerIndices_.clear();
    const int n = OverlapAround(radius, static_cast<int>(MaskOf(LayerTrackMarker)));
    for (int i = 0; i < n; ++i) {
        if (auto* marker = queryHits_[static_cast<size_t>(i)]->gameObject()->GetComponent<track::TrackMarker>())
            markerIndices_.push_back(marker->myPointIndex);
    }
    std::sort(markerIndices_.begin(), markerIndices_.end());
    return markerIndices_;
}

void ComputerScript::PlayOneShot(const ClipPtr& clip, float volume) {
    const GameManager* gm = GameManager::instance;
    if (gm && gm->soundOff) return;
    if (audioSource && clip) audioSource->PlayOneShot(clip, volume);
}

void ComputerScript::Restart(const GameObjectRef& object) {
    if (!object) return;
    object->SetActive(false);
    object->SetActive(true);
}

void ComputerScript::SetTrailEmitting(const Ref<TrailRenderer>& trail, bool emitting) {
    if (trail) trail->emitting = emitting;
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

void ComputerScript::BackOnTheRoad(std::string_view pose) {
    finishedRace = false;
    inWater = false;
    if (rb) {
        rb->SetIsKinematic(false);
        rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    }
    inAir = false;
    justLaunched = false;
    if (anim) {
        anim->SetBool("IsRunning", pose == "Run");
        anim->SetBool("IsFalling", false);
        anim->SetBool("IsRolling", false);
        anim->SetBool("IsSwimming", false);
        anim->SetBool("IsDancing", false);
        anim->Play(pose, 0);
    }
    SetActive(shadow, true);
}
