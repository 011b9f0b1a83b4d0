/*
 * Moves a dolphin along its path by distance and restarts its splash effect when it touches the
 * water layer.
 */
#include "props/Dolphin.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "track/RunnerLayers.h"
#include "track/TrackPath.h"

using namespace platform;

namespace props {

namespace {
constexpr float kSplashHeight = -1.55f;
}  // namespace

void Dolphin::Start() {
    // A random start spreads the dolphins out; on a path of length 100 it falls between 0 and 90.
    distanceTravelled = Random::Range(0.0f, pathway->length() - 10.0f);
    anim = GetComponentInChildren<Animator>();
    if (anim) anim->SetFloat("Speed", Random::Range(3.0f, 5.0f));
}

void Dolphin::Update() {
    distanceTravelled += speed * Time::deltaTime();
    // The distance keeps growing past the path's length, and the end mode decides which point that
    // gives.
    transform().SetPosition(pathway->PointAtDistance(distanceTravelled, end));
    transform().SetRotation(pathway->RotationAtDistance(distanceTravelled, end));
}

void Dolphin::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->layer != track::LayerWater) return;
    // Switched off while it is moved, so switching it on restarts a splash that was still showing.
    waterSplash->SetActive(false);
    Vector3 nose = nosePosition->transform().Position();
    waterSplash->transform().SetPosition({nose.x, kSplashHeight, nose.z});
    waterSplash->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    waterSplash->SetActive(true);
}

}  // namespace props
