#pragma once
// An emitter the game plays and stops. The game side keeps only the play state; the renderer
// simulates the particles in the style the game registered for its effect name.
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/visual/Registered.h"

namespace platform {

class ParticleSystem : public Registered<ParticleSystem> {
public:
    std::string effect;       // the name of a registered effect style (render/EffectStyle.h)
    Color startColor = Color::white();
    float duration = 1.0f;    // seconds of emission
    bool loop = false;
    bool playOnAwake = false;  // plays each time the object is switched on, as an editor's effect does
    float rate = 20.0f;       // particles per second while emitting
    int burst = 0;            // particles emitted at Play
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 0.3f;
    float gravity = 1.0f;     // multiplier of world gravity
    float spread = 30.0f;     // cone half-angle in degrees around the object's up

    void Play();
    void Stop() { emitting_ = false; }
    void Clear() { ++clearCount_; }
    bool isPlaying() const { return emitting_ || alive_ > 0.0f; }
    bool isEmitting() const { return emitting_; }
    // Rises at every Play, so the renderer can emit the burst exactly once.
    unsigned playCount() const { return playCount_; }
    unsigned clearCount() const { return clearCount_; }
    float elapsed() const { return elapsed_; }

    void OnEnable() override;
    void Update() override;

private:
    bool emitting_ = false;
    float elapsed_ = 0.0f;
    float alive_ = 0.0f;
    unsigned playCount_ = 0;
    unsigned clearCount_ = 0;
};

}  // namespace platform
