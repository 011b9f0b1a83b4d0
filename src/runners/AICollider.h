#pragma once
// One of the three look-ahead detectors of an AI runner: a trigger volume under the runner's
// `detectionColliders`, which rides 6 to 12 units ahead on the track. The detectors sit on
// their own kinematic body, so what they touch reaches them and not the runner. They report
// obstacles and walls as blocked sides, and pull the runner toward pickups and trampolines.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}  // namespace platform

namespace runners {

class ComputerScript;

enum class WhichCollider { LeftCollider = 0, CenterCollider = 1, RightCollider = 2 };

class AICollider : public platform::Component {
public:
    AICollider() = default;
    explicit AICollider(WhichCollider type) : colType(type) {}

    platform::Ref<ComputerScript> cpuScript;  // found among the detector's ancestors at start
    WhichCollider colType = WhichCollider::CenterCollider;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    // This detector's side clear, the other two blocked: the runner moves toward this side.
    void Attract();
    void SetSide(bool blocked);
};

}  // namespace runners
