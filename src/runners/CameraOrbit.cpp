/*
 * Drives the camera rig in one of two modes, orbiting the target or aiming between marker and
 * character, and offers tweens to fixed views. Start saves the placement that the resets return
 * to, so it runs before them.
 */
#include "runners/CameraOrbit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "runners/PlayerScript.h"

using platform::Tween;
using platform::Vector3;

namespace runners {

void CameraOrbit::Start() {
    platform::Transform& rig = transform();
    startRotation = rig.EulerAngles();
    startPosition = rig.LocalPosition();
    point = target->transform().Position();
    if (PlayerScript* player = target->GetComponent<PlayerScript>()) theCharacter = player->character;
    // LookAt supplies the heading; the pitch is then fixed at 30 degrees.
    rig.LookAt(point);
    Vector3 e = rig.EulerAngles();
    rig.SetEulerAngles({30.0f, e.y, e.z});
}

void CameraOrbit::Update() {
    platform::Transform& rig = transform();
    // Orbiting wins when both modes are on. At 10 degrees per second a full turn takes 36 seconds.
    if (rotateCamera) {
        if (target) rig.RotateAround(target->transform().Position(), Vector3::up(), speedMod * platform::Time::deltaTime());
    } else if (advancedCamera) {
        if (!advancedTarget || !theCharacter) return;
        Vector3 mid = (advancedTarget->transform().Position() + theCharacter->transform().Position()) * 0.5f;
        rig.LookAt(mid);
        Vector3 e = rig.LocalEulerAngles();
        // Only the local y angle is overridden; x and z stay as LookAt left them.
        rig.SetLocalEulerAngles({e.x, 25.0f, e.z});
    }
}

// Update's modes write to the same transform, so one left on would compete with these tweens.
void CameraOrbit::ResetCamera(float time) {
    Tween::LocalRotate(transform(), {0.0f, 25.0f, 90.0f}, time);
    Tween::LocalMove(transform(), startPosition, time);
}

void CameraOrbit::ResetCamera2(float time) {
    Tween::LocalRotate(transform(), {0.0f, 30.0f, 90.0f}, time);
    Tween::LocalMove(transform(), startPosition, time);
}

void CameraOrbit::ResetCameraFinish(float time) {
    Tween::LocalRotate(transform(), {180.0f, -25.0f, 90.0f}, time).SetEase(platform::Ease::Linear);
    Tween::LocalMove(transform(), {-5.4f, 0.0f, 20.0f}, time).SetEase(platform::Ease::Linear);
}

}  // namespace runners
