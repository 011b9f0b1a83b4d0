#pragma once
// A gull of a flock flying along its own path; only the flock leader moves, the others ride
// along as its children.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/path/EndOfPathMode.h"

namespace platform {
class Animator;
}
namespace track {
class TrackPath;
}

namespace props {

class Seagul : public platform::Component {
public:
    platform::Ref<track::TrackPath> pathway;
    platform::EndOfPathMode end = platform::EndOfPathMode::Loop;
    float distanceTravelled = 0.0f;
    float speed = 7.0f;
    platform::Ref<platform::Animator> anim;
    bool flockLeader = false;

    void Start() override;
    void Update() override;
};

}  // namespace props
