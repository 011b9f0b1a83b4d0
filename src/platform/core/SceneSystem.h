#pragma once
// A system a scene owns and runs in its frame: the physics world, the routine scheduler, the
// tweens. Each lives in a module above core and reaches its scene's instance through
// Scene::System (PhysicsWorld::Of(scene), ...), which makes it on first use; the scene calls
// these hooks at the steps of its frame (see Scene::Frame).
#include <cstddef>
#include <cstdint>

namespace platform {

struct TimeState;

// One place per system, in the order the scene destroys them: the routines and the tweens
// before the objects, the physics world after them (components leave it as their objects go).
enum class SystemSlot : uint8_t { Routines, Tweens, Physics };
inline constexpr size_t kSystemSlots = 3;

class SceneSystem {
public:
    SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;
    virtual ~SceneSystem() = default;

    // Frame step 3, before each fixed step, once that step's FixedUpdate pass has run. The
    // frame's first step is 0.
    virtual void BeforeFixedStep(int /*stepOfFrame*/) {}
    // Frame step 3: one fixed step of Time::fixedDeltaTime.
    virtual void FixedStep() {}
    // The system's own step of the frame (routines 5, tweens 6). `caughtUp` is the scaled time
    // that this frame's fixed steps after its first stood in for.
    virtual void FrameStep(const TimeState& /*time*/, float /*caughtUp*/) {}
};

}  // namespace platform
