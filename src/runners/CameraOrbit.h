#pragma once
// The player's camera rig `theCamera`: circles the runner on the menu, after the finish and
// after a fall out of the race, and during the race aims between the look-ahead marker and
// the runner's model. The rig's sideways follow and flight views belong to PlayerScript.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace runners {

class CameraOrbit : public platform::Component {
public:
    platform::Ref<platform::GameObject> target;          // the player's runner, the orbit centre
    platform::Ref<platform::GameObject> advancedTarget;  // the player's look-ahead marker
    platform::Ref<platform::GameObject> theCharacter;    // set when the component starts
    float speedMod = 10.0f;                              // degrees per second
    platform::Vector3 point;
    platform::Vector3 startRotation;
    platform::Vector3 startPosition;  // the rig's race placement
    bool rotateCamera = false;
    bool rotateCameraFinish = false;  // never switched on by the game
    bool advancedCamera = false;

    void Start() override;
    void Update() override;

    // Tween the rig back to its race placement, looking down at 25° or 30°.
    void ResetCamera(float time);
    void ResetCamera2(float time);
    // Tween to the view from in front of the runner; for scene events, the race never calls it.
    void ResetCameraFinish(float time);
};

}  // namespace runners
