#pragma once
// Particles simulated in the renderer from each ParticleSystem's play state (the game keeps
// only play/stop). The effect name picks the style the game registered (EffectStyle.h); other
// names use the system's own numbers with soft dots. Particles use the renderer's own random
// source, so drawing never changes the game's random sequence.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace platform {
class Scene;
class ParticleSystem;
}  // namespace platform

namespace platform::render {

class Billboards;
struct FrameView;
struct EffectStyle;

class ParticleEffects {
public:
    ParticleEffects();
    void Update(Scene& scene, const FrameView& view, Billboards& out);
    int liveCount() const { return live_; }

private:
    struct Particle {
        Vector3 position, velocity;
        float age, life, size, rotation, spin;
        Color color;
    };
    struct Emitter {
        uint64_t objectId = 0;
        const EffectStyle* style = nullptr;
        unsigned playCount = 0, clearCount = 0;
        float accumulator = 0.0f;
        bool seen = false;
        std::vector<Particle> particles;
    };
    void Emit(Emitter& e, const ParticleSystem& ps, int count);
    float Random01();
    float Range(float a, float b) { return a + (b - a) * Random01(); }
    Vector3 InsideUnitSphere();

    std::unordered_map<const ParticleSystem*, Emitter> emitters_;
    uint64_t rng_ = 0x2545F4914F6CDD1Dull;
    int live_ = 0;
};

}  // namespace platform::render
