#pragma once
// Where the player hears from: the game puts one on its camera. Sources marked spatial are
// heard from here: quieter with distance (full up to their minDistance, silent from their
// maxDistance) and placed left or right by their side of the listener. The latest enabled
// listener is the one that hears; without one every source plays at its own level, centred.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace platform {

class AudioListener : public Component {
public:
    static float volume;  // master volume, 0 to 1

    struct Heard {
        float gain = 1.0f;  // 0 to 1
        float pan = 0.0f;   // -1 left to 1 right
    };
    // How a sound at `position` reaches the current listener.
    static Heard Hear(const Vector3& position, float minDistance, float maxDistance);
    // The gain alone, at a distance (inverse distance, tapered to 0 at maxDistance).
    static float Rolloff(float distance, float minDistance, float maxDistance);
    static AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::vector<AudioListener*>& Live();
};

}  // namespace platform
