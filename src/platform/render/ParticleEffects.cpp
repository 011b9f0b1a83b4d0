/*
 * Turns the play, clear and emission state of the scene's ParticleSystems into simulated particles
 * and submits them as billboards. Update first compares each system's counters with those
 * remembered in its Emitter and calls Emit for bursts and steady flow. It then ages, moves and
 * draws the particles of the emitters it holds, including those whose system has left the scene.
 * Emitters are keyed by system address, with the object's id as a check against reuse.
 */
#include "platform/render/ParticleEffects.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/render/Billboards.h"
#include "platform/render/Renderer.h"
#include "platform/visual/ParticleSystem.h"

namespace platform::render {

enum class Look { Dot, Square, Spark, Ring, Star };

// The tables below fill this struct by position, so a field added or moved here means changing
// each row too.
struct EffectStyle {
    std::string_view name;
    Look look;
    BillboardLayer layer;
    int burst;            // at Play when the system's own burst is 0
    float speedMin, speedMax;
    float spread;         // cone half-angle; 180 is a sphere
    float gravity;        // times world gravity
    float drag;           // velocity lost per second (fraction)
    float sizeMin, sizeMax;
    float lifeMin, lifeMax;
    float grow;           // size multiplier at the end of life
    bool useSystemColor;
    bool multicolor;      // confetti
    bool flatOnWater;     // ripples: rings lying on the surface
    float rateScale;      // times the system's own rate while emitting
};

namespace {

const EffectStyle kStyles[] = {
    {"splash", Look::Dot, BillboardLayer::Particles, 45, 5, 11, 28, 1.0f, 0.4f, 0.25f, 0.6f, 0.6f, 1.2f, 0.5f, false, false, false, 1},
    {"trampolineSplash", Look::Dot, BillboardLayer::Particles, 60, 6, 14, 40, 1.0f, 0.3f, 0.3f, 0.7f, 0.7f, 1.3f, 0.5f, true, false, false, 1},
    {"ripples", Look::Ring, BillboardLayer::Particles, 1, 0, 0, 0, 0.0f, 0.0f, 1.2f, 1.6f, 1.6f, 2.2f, 4.0f, false, false, true, 1},
    {"confetti", Look::Square, BillboardLayer::Particles, 140, 8, 20, 35, 0.25f, 1.4f, 0.18f, 0.3f, 3.0f, 4.5f, 1.0f, false, true, false, 1},
    {"pickupBurst", Look::Star, BillboardLayer::Additive, 28, 4, 9, 180, 0.0f, 2.5f, 0.35f, 0.7f, 0.4f, 0.7f, 0.2f, true, false, false, 1},
    {"pickupGlow", Look::Dot, BillboardLayer::Additive, 0, 0.4f, 1.2f, 60, -0.05f, 0.5f, 0.3f, 0.6f, 0.8f, 1.4f, 0.3f, true, false, false, 0.6f},
    {"sparks", Look::Spark, BillboardLayer::Additive, 20, 6, 14, 180, 0.3f, 3.0f, 0.12f, 0.2f, 0.15f, 0.35f, 0.3f, true, false, false, 1},
    {"electricParticles", Look::Spark, BillboardLayer::Additive, 10, 4, 9, 180, 0.0f, 4.0f, 0.1f, 0.18f, 0.12f, 0.25f, 0.5f, true, false, false, 1},
    {"hit", Look::Star, BillboardLayer::Particles, 14, 4, 8, 180, 0.2f, 2.0f, 0.35f, 0.6f, 0.35f, 0.6f, 0.3f, true, false, false, 1},
    {"poof", Look::Dot, BillboardLayer::Particles, 24, 2, 5, 180, -0.05f, 2.5f, 0.7f, 1.3f, 0.5f, 0.9f, 2.2f, true, false, false, 1},
    {"magicPoof", Look::Dot, BillboardLayer::Particles, 24, 2, 5, 180, -0.05f, 2.5f, 0.7f, 1.3f, 0.5f, 0.9f, 2.2f, true, false, false, 1},
};
// Unknown names: the system's own numbers.
const EffectStyle kGeneric = {"", Look::Dot, BillboardLayer::Particles, 0, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, 0.6f, true, false, false, 1};

// Never returns null: an unmatched name gets kGeneric, which Emit recognises by its address. The
// styles are static, so an Emitter can keep the pointer.
const EffectStyle* StyleFor(std::string_view name) {
    for (const EffectStyle& s : kStyles)
        if (s.name == name) return &s;
    return &kGeneric;
}

// Emit's factor of 5.999 depends on there being six colours here.
const Color kConfetti[] = {Color::Hex(0xff4d6d), Color::Hex(0xffd23f), Color::Hex(0x3ddc84), Color::Hex(0x2a9df4),
                           Color::Hex(0xb15cff), Color::Hex(0xff8c42)};

}  // namespace

ParticleEffects::ParticleEffects() { emitters_.reserve(256); }

// A xorshift generator: the state must never be zero, or it would stay zero. The top 24 bits are
// divided by 2^24 - 1, so the result runs from 0 to 1 with both ends possible.
float ParticleEffects::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return static_cast<float>((rng_ >> 40) & 0xffffff) / 16777215.0f;
}

// Draws points in the cube until one falls inside the ball. The ball fills about 52% of the cube,
// so two tries are typical, and the points are spread evenly instead of crowding towards the
// corners.
Vector3 ParticleEffects::InsideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

// Appends count particles to the emitter; a count of 0 adds none. The generic style takes spread,
// speed, life and size from the system, and its speed varies between 60% and 100% of startSpeed.
void ParticleEffects::Emit(Emitter& e, const ParticleSystem& ps, int count) {
    const EffectStyle& s = *e.style;
    bool generic = &s == &kGeneric;
    Transform& t = ps.transform();
    Vector3 origin = t.Position();
    Vector3 up = t.Up();
    float spread = generic ? ps.spread : s.spread;
    float speedMin = generic ? ps.startSpeed * 0.6f : s.speedMin, speedMax = generic ? ps.startSpeed : s.speedMax;
    for (int i = 0; i < count; ++i) {
        Particle p{};
        Vector3 dir;
        // The tangent below describes a cone only under 90 degrees, so full spheres take a
        // direction of their own.
        if (spread >= 179.0f) {
            dir = InsideUnitSphere().normalized();
        } else {
            // a cone around the object's up
            float cone = std::tan(spread * 3.14159265f / 180.0f);
            Vector3 side = InsideUnitSphere() * cone;
            // Removing the part of side that lies along up leaves a purely sideways push. With a
            // spread of 45 the tangent is 1, so the direction leans at most 45 degrees from up.
            dir = (up + side - up * Vector3::Dot(side, up)).normalized();
        }
        // Ripples must start exactly at the object to stay centred on it; other particles are
        // scattered up to 0.3 units around it.
        p.position = origin + (s.flatOnWater ? Vector3{} : InsideUnitSphere() * 0.3f);
        p.velocity = dir * Range(speedMin, speedMax);
        p.life = generic ? ps.startLifetime : Range(s.lifeMin, s.lifeMax);
        p.size = generic ? ps.startSize : Range(s.sizeMin, s.sizeMax);
        p.rotation = Range(0, 6.2832f);
        p.spin = Range(-6, 6);
        p.color = s.useSystemColor ? ps.startColor : Color::white();
        // The factor stays just under 6 so that a random value of exactly 1 gives index 5, not one
        // past the end.
        if (s.multicolor) p.color = kConfetti[static_cast<int>(Random01() * 5.999f)];
        if (e.style->name == "splash") p.color = Color::Lerp(Color::Hex(0xffffff), Color::Hex(0xbfe9ff), Random01());
        e.particles.push_back(p);
    }
}

// Call once per frame, before the billboards are drawn. With a deltaTime of 0 nothing ages or
// moves, but a new play still gives its burst.
void ParticleEffects::Update(Scene& scene, const FrameView& view, Billboards& out) {
    float dt = view.deltaTime;
    for (auto& [ps, e] : emitters_) e.seen = false;
    for (ParticleSystem* ps : scene.Registry<ParticleSystem>()) {
        Emitter& e = emitters_[ps];
        uint64_t id = ps->gameObject()->id();
        // A new system can be allocated at a freed one's address; the differing object id exposes
        // it, and the old particles are dropped. A null style marks an entry the lookup has just
        // created.
        if (e.objectId != id || !e.style) {
            // A new system (or a new one where an old one lived): start from its current state.
            e = Emitter{};
            e.objectId = id;
            e.style = StyleFor(ps->effect);
            e.particles.reserve(64);
            // Copying the counters keeps the comparisons below from treating earlier plays as new
            // ones and giving a second burst.
            e.playCount = ps->playCount();
            e.clearCount = ps->clearCount();
            // Systems playing when first seen (play on awake) still give their burst.
            if (ps->isEmitting() && ps->elapsed() < 0.1f) {
                int burst = ps->burst > 0 ? ps->burst : e.style->burst;
                Emit(e, *ps, burst);
            }
        }
        e.seen = true;
        // Clears are handled before plays, so a system cleared and replayed within one frame keeps
        // its new burst.
        if (ps->clearCount() != e.clearCount) {
            e.clearCount = ps->clearCount();
            e.particles.clear();
        }
        if (ps->playCount() != e.playCount) {
            e.playCount = ps->playCount();
            e.accumulator = 0;
            Emit(e, *ps, ps->burst > 0 ? ps->burst : e.style->burst);
        }
        if (ps->isEmitting()) {
            // Carries fractions of a particle between frames: a rate of 20 with rateScale 0.6 at
            // 60 frames a second adds 0.2 a frame, about one particle every fifth frame.
            e.accumulator += ps->rate * e.style->rateScale * dt;
            int n = static_cast<int>(e.accumulator);
            if (n > 0) {
                e.accumulator -= static_cast<float>(n);
                // The whole count has already been subtracted, so what exceeds 64 after a long
                // frame is dropped, not made up later.
                Emit(e, *ps, std::min(n, 64));
            }
        }
    }

    live_ = 0;
    const Vector3 gravity{0, -9.81f, 0};
    // The map's key may point to a destroyed system here, so this loop must use only the Emitter.
    // The local ps is now the particle list.
    for (auto it = emitters_.begin(); it != emitters_.end();) {
        Emitter& e = it->second;
        const EffectStyle& s = *e.style;
        auto& ps = e.particles;
        size_t keep = 0;
        for (size_t i = 0; i < ps.size(); ++i) {
            Particle p = ps[i];
            p.age += dt;
            if (p.age >= p.life) continue;
            p.velocity += gravity * (s.gravity * dt);
            // The clamp stops strong drag from reversing the motion on a long frame: drag 4 over
            // 0.3 s would give a factor of -0.2.
            p.velocity *= std::max(0.0f, 1.0f - s.drag * dt);
            p.position += p.velocity * dt;
            p.rotation += p.spin * dt;
            // Survivors are packed to the front in their old order, and the resize below cuts off
            // the rest.
            ps[keep++] = p;
        }
        ps.resize(keep);
        live_ += static_cast<int>(keep);
        // An emitter outlives its system until its last particle dies, so effects of destroyed
        // objects finish naturally.
        if (ps.empty() && !e.seen) {
            it = emitters_.erase(it);
            continue;
        }
        GLuint tex = s.look == Look::Square ? out.square()
                   : s.look == Look::Spark  ? out.spark()
                   : s.look == Look::Ring   ? out.ring()
                   : s.look == Look::Star   ? out.star()
                                            : out.softDot();
        for (const Particle& p : ps) {
            float t = p.age / p.life;
            // Size goes linearly from 1 to grow times the start size: ripples, with grow 4, are
            // 2.5 times as large at half life.
            float size = p.size * (1.0f + (s.grow - 1.0f) * t);
            Color c = p.color;
            // Fades in over the first tenth of life, holds until half, then falls to 0 at the end;
            // at three quarters the factor is 0.5.
            c.a *= t < 0.1f ? t / 0.1f : 1.0f - std::max(0.0f, (t - 0.5f) / 0.5f);
            if (!view.Visible(p.position, size)) continue;
            if (s.flatOnWater) {
                float h = size * 0.5f;
                // Raised 0.05 above the particle's position so the ring does not coincide with a
                // surface at that height.
                Vector3 corners[4] = {p.position + Vector3{-h, 0.05f, -h}, p.position + Vector3{h, 0.05f, -h},
                                      p.position + Vector3{h, 0.05f, h}, p.position + Vector3{-h, 0.05f, h}};
                const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
                c.a *= 0.7f;
                out.AddQuad(s.layer, tex, corners, uvs, c);
            } else if (s.look == Look::Spark) {
                out.AddStretched(s.layer, tex, p.position, p.velocity, size * 6.0f, size, c);
            } else if (s.look == Look::Square) {
                // confetti flutters: its width swings as it tumbles
                out.AddFacing(s.layer, tex, p.position, size * std::fabs(std::cos(p.rotation * 1.7f)) + 0.03f, size * 0.6f,
                              p.rotation, c);
            } else {
                out.AddFacing(s.layer, tex, p.position, size, size, p.rotation, c);
            }
        }
        ++it;
    }
}

}  // namespace platform::render
