#pragma once
// A dolphin swimming along its own path; it splashes each time its trigger meets the water.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/path/EndOfPathMode.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform
namespace track {
class TrackPath;
}

namespace props {

class Dolphin : public platform::Component {
public:
    platform::Ref<track::TrackPath> pathway;
    platform::EndOfPathMode end = platform::EndOfPathMode::Loop;
    float distanceTravelled = 0.0f;
    float speed = 9.0f;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::GameObject> waterSplash;
    platform::Ref<platform::GameObject> nosePosition;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace props
