/*
 * Simulates particles on the CPU and hands them to Billboards as quads, with one emitter kept per
 * particle system. Each Update matches the emitters to the scene's systems, spawns bursts when a
 * system's play counter has moved and a steady stream from its rate, then ages, moves and queues
 * the particles. An emitter holds a pointer to its style, looked up once by effect name when the
 * emitter starts, so the styles have to be registered before that. It outlives its system until
 * its last particle has died.
 */
#include "platform/render/ParticleEffects.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/render/Billboards.h"
#include "platform/render/EffectStyle.h"
#include "platform/render/Renderer.h"
#include "platform/visual/ParticleSystem.h"

namespace platform::render {

namespace {

// The registered styles; a deque, so the styles the emitters point at stay where they are.
std::deque<EffectStyle>& Styles() {
    static std::deque<EffectStyle> styles;
    return styles;
}

// Names without a style: the system's own numbers.
const EffectStyle kGeneric = {.dragPerSecond = 0.2f, .growth = 0.6f, .useSystemColor = true};

// The result is kept in an emitter, so it must point at storage that stays put: a deque element or
// the static fallback, which Emit recognises by its address.
const EffectStyle* StyleFor(std::string_view name) {
    for (const EffectStyle& s : Styles())
        if (s.name == name) return &s;
    return &kGeneric;
}

BillboardLayer LayerOf(const EffectStyle& s) { return s.additive ? BillboardLayer::Additive : BillboardLayer::Particles; }

}  // namespace

void RegisterEffectStyles(std::span<const EffectStyle> styles) {
    std::deque<EffectStyle>& known = Styles();
    for (const EffectStyle& s : styles) {
        // A style of a known name is overwritten in place, so emitters already pointing at it take
        // on the new numbers.
        auto same = std::find_if(known.begin(), known.end(), [&](const EffectStyle& k) { return k.name == s.name; });
        if (same != known.end()) *same = s;
        else known.push_back(s);
    }
}

ParticleEffects::ParticleEffects() { emitters_.reserve(256); }

// A xorshift generator: its state must never be zero, or it would stay zero. The top 24 bits,
// which a float holds exactly, are divided by 2^24 - 1, so both 0 and 1 can come out.
float ParticleEffects::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return static_cast<float>((rng_ >> 40) & 0xffffff) / 16777215.0f;
}

// Draws points in the cube around the sphere until one falls inside, which happens for about half
// of them, so the points are spread evenly through the volume.
Vector3 ParticleEffects::InsideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

void ParticleEffects::Emit(Emitter& e, const ParticleSystem& ps, int count) {
    const EffectStyle& s = *e.style;
    bool generic = &s == &kGeneric;
    Transform& t = ps.transform();
    Vector3 origin = t.Position();
    Vector3 up = t.Up();
    float spread = generic ? ps.spread : s.spreadDegrees;
    float speedMin = generic ? ps.startSpeed * 0.6f : s.speedMin, speedMax = generic ? ps.startSpeed : s.speedMax;
    for (int i = 0; i < count; ++i) {
        Particle p{};
        Vector3 dir;
        if (spread >= 179.0f) {
            dir = InsideUnitSphere().normalized();
        } else {
            // a cone around the object's up
            float cone = std::tan(spread * 3.14159265f / 180.0f);
            // Without its part along up, the sideways offset is at most tan(spread) long against
            // an up of length 1. At 45 degrees the offset reaches 1, so no direction leans more
            // than 45 degrees.
            Vector3 side = InsideUnitSphere() * cone;
            dir = (up + side - up * Vector3::Dot(side, up)).normalized();
        }
        p.position = origin + (s.flatOnWater ? Vector3{} : InsideUnitSphere() * 0.3f);
        p.velocity = dir * Range(speedMin, speedMax);
        p.life = generic ? ps.startLifetime : Range(s.lifeMin, s.lifeMax);
        p.size = generic ? ps.startSize : Range(s.sizeMin, s.sizeMax);
        p.rotation = Range(0, 6.2832f);
        p.spin = Range(-6, 6);
        p.color = s.useSystemColor ? ps.startColor : Color::white();
        // Random01 can return exactly 1, so the factor stays just under the size: with 4 colours
        // the largest index is 3.999 cut to 3. A palette overrides the system's colour, and
        // shading below overrides both.
        if (!s.palette.empty()) p.color = s.palette[static_cast<size_t>(Random01() * (static_cast<float>(s.palette.size()) - 0.001f))];
        if (s.shaded) p.color = Color::Lerp(s.shadeFrom, s.shadeTo, Random01());
        e.particles.push_back(p);
    }
}

void ParticleEffects::Update(Scene& scene, const FrameView& view, Billboards& out) {
    float dt = view.deltaTime;
    for (auto& [ps, e] : emitters_) e.seen = false;
    for (ParticleSystem* ps : scene.Registry<ParticleSystem>()) {
        Emitter& e = emitters_[ps];
        uint64_t id = ps->gameObject()->id();
        // The map is keyed by address, which a later system may reuse, so the object's id tells
        // the two apart.
        if (e.objectId != id || !e.style) {
            // A new system (or a new one where an old one lived): start from its current state.
            e = Emitter{};
            e.objectId = id;
            e.style = StyleFor(ps->effect);
            e.particles.reserve(64);
            // Taking over both counters keeps the checks below from treating earlier plays as new
            // ones and bursting twice.
            e.playCount = ps->playCount();
            e.clearCount = ps->clearCount();
            // Systems playing when first seen (play on awake) still give their burst.
            if (ps->isEmitting() && ps->elapsed() < 0.1f) {
                int burst = ps->burst > 0 ? ps->burst : e.style->burst;
                Emit(e, *ps, burst);
            }
        }
        e.seen = true;
        // Clearing comes before playing, so a system cleared and restarted within one frame loses
        // its old particles but keeps the new burst.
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
            e.accumulator += ps->rate * e.style->rateScale * dt;
            // The fraction left over carries to the next frame: 20 per second at 60 frames per
            // second adds a third each time, so about one particle comes every third frame.
            int n = static_cast<int>(e.accumulator);
            if (n > 0) {
                e.accumulator -= static_cast<float>(n);
                // After a long frame at most 64 are made; the rest are dropped, as the whole count
                // has already been subtracted.
                Emit(e, *ps, std::min(n, 64));
            }
        }
    }

    live_ = 0;
    const Vector3 gravity{0, -9.81f, 0};
    for (auto it = emitters_.begin(); it != emitters_.end();) {
        Emitter& e = it->second;
        const EffectStyle& s = *e.style;
        auto& ps = e.particles;
        // Survivors are moved down over the dead ones in the same pass, which keeps their order
        // and needs no second buffer.
        size_t keep = 0;
        for (size_t i = 0; i < ps.size(); ++i) {
            Particle p = ps[i];
            p.age += dt;
            if (p.age >= p.life) continue;
            p.velocity += gravity * (s.gravityScale * dt);
            // Held at zero so that strong drag over a long frame stops a particle instead of
            // throwing it backwards.
            p.velocity *= std::max(0.0f, 1.0f - s.dragPerSecond * dt);
            p.position += p.velocity * dt;
            p.rotation += p.spin * dt;
            ps[keep++] = p;
        }
        ps.resize(keep);
        live_ += static_cast<int>(keep);
        if (ps.empty() && !e.seen) {
            it = emitters_.erase(it);
            continue;
        }
        GLuint tex = s.look == ParticleLook::Square ? out.square()
                   : s.look == ParticleLook::Spark  ? out.spark()
                   : s.look == ParticleLook::Ring   ? out.ring()
                   : s.look == ParticleLook::Star   ? out.star()
                                                    : out.softDot();
        const BillboardLayer layer = LayerOf(s);
        for (const Particle& p : ps) {
            float t = p.age / p.life;
            // The growth is the final size as a share of the first: at 0.6 a particle is down to
            // 0.8 of its size halfway through its life.
            float size = p.size * (1.0f + (s.growth - 1.0f) * t);
            Color c = p.color;
            // Fades in over the first tenth of its life, holds until half, then fades to nothing:
            // at three quarters it has half its alpha.
            c.a *= t < 0.1f ? t / 0.1f : 1.0f - std::max(0.0f, (t - 0.5f) / 0.5f);
            // Only the drawing is skipped; a particle out of view has already been moved and goes
            // on ageing.
            if (!view.Visible(p.position, size)) continue;
            if (s.flatOnWater) {
                float h = size * 0.5f;
                Vector3 corners[4] = {p.position + Vector3{-h, 0.05f, -h}, p.position + Vector3{h, 0.05f, -h},
                                      p.position + Vector3{h, 0.05f, h}, p.position + Vector3{-h, 0.05f, h}};
                const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
                c.a *= 0.7f;
                out.AddQuad(layer, tex, corners, uvs, c);
            } else if (s.look == ParticleLook::Spark) {
                out.AddStretched(layer, tex, p.position, p.velocity, size * 6.0f, size, c);
            } else if (s.look == ParticleLook::Square) {
                // confetti flutters: its width swings as it tumbles
                out.AddFacing(layer, tex, p.position, size * std::fabs(std::cos(p.rotation * 1.7f)) + 0.03f, size * 0.6f,
                              p.rotation, c);
            } else {
                out.AddFacing(layer, tex, p.position, size, size, p.rotation, c);
            }
        }
        ++it;
    }
}

}  // namespace platform::render
