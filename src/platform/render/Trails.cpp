/*
 * Builds camera-facing ribbons behind moving objects and hands them as quads to the billboards.
 * Each Update advances the clock, records the positions of emitting trails, drops points older
 * than the trail's life and emits one quad per pair of neighbouring points. Trails no longer in
 * the registry are forgotten at the end.
 */
#include "platform/render/Trails.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/Billboards.h"
#include "platform/render/Renderer.h"
#include "platform/visual/TrailRenderer.h"

namespace platform::render {

void Trails::Update(Scene& scene, const FrameView& view, Billboards& out) {
    clock_ += view.deltaTime;
    for (auto& [r, t] : trails_) t.seen = false;
    for (TrailRenderer* r : scene.Registry<TrailRenderer>()) {
        Trail& t = trails_[r];
        uint64_t id = r->gameObject()->id();
        // The map is keyed by address, which a later renderer can reuse; a differing object id
        // then starts an empty trail.
        if (t.objectId != id) {
            t = Trail{};
            t.objectId = id;
            t.clearCount = r->clearCount;
            t.points.reserve(64);
        }
        t.seen = true;
        if (r->clearCount != t.clearCount) {
            t.clearCount = r->clearCount;
            t.points.clear();
        }
        Vector3 p = r->transform().Position();
        if (r->emitting) {
            // A new point when the object has moved on; otherwise the head follows it.
            if (t.points.empty() || (p - t.points.back().position).sqrMagnitude() > 0.25f)
                t.points.push_back({p, clock_});
            else
                t.points.back().position = p;
        }
        float life = std::max(r->time, 0.01f);
        // Points are stored oldest first, so the expired ones form a prefix; a trail that has
        // stopped emitting shrinks away here.
        auto dead = std::find_if(t.points.begin(), t.points.end(), [&](const Point& q) { return clock_ - q.time <= life; });
        t.points.erase(t.points.begin(), dead);
        if (t.points.size() < 2) continue;
        for (size_t i = 0; i + 1 < t.points.size(); ++i) {
            const Point& a = t.points[i];
            const Point& b = t.points[i + 1];
            // Ages as a share of life: 0.5 into a life of 2 gives 0.25, so a width going from 1 to
            // 0 is 0.75 there.
            float fa = std::clamp((clock_ - a.time) / life, 0.0f, 1.0f), fb = std::clamp((clock_ - b.time) / life, 0.0f, 1.0f);
            float wa = r->startWidth + (r->endWidth - r->startWidth) * fa;
            float wb = r->startWidth + (r->endWidth - r->startWidth) * fb;
            Vector3 dir = b.position - a.position;
            Vector3 toCamera = view.cameraPosition - a.position;
            // Perpendicular to both the segment and the line to the camera, so the ribbon shows
            // its flat side.
            Vector3 side = Vector3::Cross(dir, toCamera).normalized();
            Vector3 corners[4] = {a.position - side * (wa * 0.5f), a.position + side * (wa * 0.5f), b.position + side * (wb * 0.5f),
                                  b.position - side * (wb * 0.5f)};
            const float uvs[8] = {0.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f};
            Color c = Color::Lerp(r->startColor, r->endColor, (fa + fb) * 0.5f);
            out.AddQuad(BillboardLayer::Particles, out.spark(), corners, uvs, c);
        }
    }
    for (auto it = trails_.begin(); it != trails_.end();) {
        if (!it->second.seen) it = trails_.erase(it);
        else ++it;
    }
}

}  // namespace platform::render
