#pragma once
// Placeholder until the Bullet world lands: the scene steps it at frame step 3.
namespace platform {
class Scene;
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& /*scene*/) {}
    void Simulate(float /*scaledDeltaTime*/) {}
};
}  // namespace platform
