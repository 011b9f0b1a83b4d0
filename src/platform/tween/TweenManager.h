#pragma once
// Placeholder until the tween engine lands: the scene advances it at frame step 6.
namespace platform {
class TweenManager {
public:
    void Update(float /*deltaTime*/) {}
};
}  // namespace platform
