#pragma once
// A finish balloon: pops once when a runner runs through it, whole again at every level.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class SphereCollider;
}  // namespace platform

namespace track {
class Track;
}  // namespace track

namespace props {

class Balloon : public platform::Component {
public:
    platform::Ref<platform::SphereCollider> sc;  // the trigger runners find on layer 17
    platform::Ref<platform::GameObject> particleExplosion;
    platform::Ref<platform::GameObject> mainBalloon;
    platform::Ref<platform::GameObject> tipBalloon;
    platform::Ref<platform::GameObject> lineBalloon;

    void ExplodeBalloon();
    void ResetBalloon();
    bool isWhole() const;
};

// Puts every finish balloon of a track back (whole, poppable), balloon1 to balloon8 in order.
void ResetBalloons(const track::Track& track);

}  // namespace props
