#pragma once
// A trampoline on the road (or a big one on the water): its disc springs on every bounce and
// it plays its own sound. The launch itself is the runner's.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class GameObject;
}  // namespace platform

namespace track {
struct RaceState;
}  // namespace track

namespace props {

class TrampolineScript : public platform::Component {
public:
    const track::RaceState* race = nullptr;  // whose sound switch it heeds; set by the scene builder
    platform::Ref<platform::GameObject> bounceCircle;
    bool isBigTrampoline = false;
    platform::Ref<platform::AudioSource> audioSource;  // found at start
    platform::AudioClipPtr bounceSmall;
    platform::AudioClipPtr bounceBig;

    void Start() override;
    void Bounce();
};

}  // namespace props
