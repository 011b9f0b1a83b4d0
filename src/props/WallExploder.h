#pragma once
// A wall of up to nine boxes. A runner bursts it (ExplodeWall): the boxes fly under real
// physics, and six seconds later the wall stands again at its rest pose.
#include <array>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/routine/RoutineComponent.h"

namespace platform {
class AudioSource;
class BoxCollider;
class GameObject;
class Rigidbody;
}  // namespace platform

namespace track {
struct RaceState;
}  // namespace track

namespace props {

class WallExploder : public platform::RoutineComponent {
public:
    const track::RaceState* race = nullptr;  // whose sound switch it heeds; set by the scene builder
    static constexpr int kMaxBoxes = 9;

    std::vector<platform::Rigidbody*> rbs;  // set at start: every body on the wall
    platform::Ref<platform::BoxCollider> bc;
    std::vector<platform::Ref<platform::GameObject>> boxes;  // at most nine
    std::array<platform::Vector3, kMaxBoxes> boxPos{};
    platform::Ref<platform::GameObject> shadow;
    bool movingWall = false;

    WallExploder();
    void Start() override;
    void ExplodeWall(platform::Vector3 forceDir, float power);
    bool isStanding() const;

private:
    void ResetWall();
};

}  // namespace props
