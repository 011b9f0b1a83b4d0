/*
 * Bursts a wall into physics bodies and later rebuilds it. Start gathers the bodies and the boxes'
 * local rest positions; ExplodeWall frees the bodies and schedules ResetWall, which freezes them
 * and restores the pose. The wall's own collider doubles as the state: enabled while standing,
 * disabled while burst.
 */
#include "props/WallExploder.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "props/SlidingMotion.h"
#include "track/RaceState.h"

using namespace platform;

namespace props {

// Invoke finds the method by this string, so both must match.
WallExploder::WallExploder() { RegisterCall("ResetWall", &WallExploder::ResetWall); }

void WallExploder::Start() {
    rbs = GetComponentsInChildren<Rigidbody>(true);
    bc = GetComponent<BoxCollider>();
    boxPos = {};
    // An empty slot is skipped but keeps its index, so ResetWall pairs each box with its own
    // position.
    for (size_t i = 0; i < boxes.size() && i < boxPos.size(); ++i)
        if (boxes[i]) boxPos[i] = boxes[i]->transform().LocalPosition();
    if (movingWall) props::StartSlidingMotion(transform());
}

bool WallExploder::isStanding() const { return bc && bc->enabled(); }

void WallExploder::ExplodeWall(Vector3 forceDir, float power) {
    Tween::Kill(transform());  // a moving wall stops where it was hit
    bc->SetEnabled(false);
    if (shadow) shadow->SetActive(false);
    // A power of 10 becomes 20, and 80 becomes 50.
    power = std::clamp(power, 20.0f, 50.0f);
    for (Rigidbody* body : rbs) {
        // A standing wall's boxes are only a picture, out of the physics world: the hit lets
        // them go.
        if (auto* box = body->GetComponent<BoxCollider>()) box->SetEnabled(true);
        // A kinematic body ignores forces, so this comes before the impulse.
        body->SetIsKinematic(false);
        Vector3 force = (forceDir + Random::insideUnitSphere()) * power;
        // A point off the body's centre makes the box tumble as well as fly.
        Vector3 point = body->transform().Position() + Random::insideUnitSphere();
        body->AddForceAtPosition(force, point, ForceMode::Impulse);
        body->SetUseGravity(true);
    }
    if (!(race && race->soundOff)) {
        if (auto* source = GetComponent<AudioSource>()) source->Play();
    }
    Invoke("ResetWall", 6.0f);
}

void WallExploder::ResetWall() {
    for (Rigidbody* body : rbs) {
        body->SetUseGravity(false);
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        body->SetIsKinematic(true);
        if (auto* box = body->GetComponent<BoxCollider>()) box->SetEnabled(false);
    }
    for (size_t i = 0; i < boxes.size() && i < boxPos.size(); ++i) {
        if (!boxes[i]) continue;
        boxes[i]->transform().SetLocalPosition(boxPos[i]);
        boxes[i]->transform().SetLocalEulerAngles(Vector3::zero());
    }
    bc->SetEnabled(true);
    if (shadow) shadow->SetActive(true);
    // The hit killed the old slide, so a moving wall needs a new one.
    if (movingWall) props::StartSlidingMotion(transform());
}

}  // namespace props
