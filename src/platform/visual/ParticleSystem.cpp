/*
 * Keeps play state in two phases: emission, timed upwards by `elapsed_`, then a tail timed
 * downwards by `alive_`. With a duration and a lifetime of 1 s each, `isPlaying` holds for about 2
 * s.
 */
#include "platform/visual/ParticleSystem.h"

#include "platform/core/Time.h"

namespace platform {

void ParticleSystem::OnEnable() {
    Registered<ParticleSystem>::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    emitting_ = true;
    elapsed_ = 0.0f;
    // Filled here as well, so a Stop before the duration ends still leaves a full tail.
    alive_ = startLifetime;
    ++playCount_;
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    if (emitting_) {
        elapsed_ += dt;
        if (!loop && elapsed_ >= duration) {
            emitting_ = false;
            alive_ = startLifetime;  // the last particles still fly
        }
    } else if (alive_ > 0.0f) {
        alive_ -= dt;
    }
}

}  // namespace platform
