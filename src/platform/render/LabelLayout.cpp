/*
 * Works out where a scene's WorldLabels appear in a frame, how large and how opaque. Layout
 * projects each anchor to a pixel box, sets a target opacity from distance, lets ThinCrowd drop
 * boxes that pile up, then eases the opacity kept on the label towards the target. Results go to
 * placements_, and each label part gets the frame's stamp and its slot there. placements_ and
 * entries_ grow together, so one index serves both.
 */
#include "platform/render/LabelLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/WorldLabel.h"

namespace platform::render {
namespace {

// Heights of the parts above the name's line, in lines (the flag above, the bubble over it).
constexpr float kFlagTop = 2.1f;
constexpr float kBubbleTop = 2.4f;
// How fast the fades ease (per second).
constexpr float kEaseRate = 8.0f;
constexpr float kReferenceHeight = 1920.0f;
constexpr float kPadding = 0.35f;  // lines

bool Shown(const Component* c) { return c && c->enabled() && c->gameObject()->activeInHierarchy(); }

}  // namespace

LabelLayout::LabelLayout() {
    placements_.reserve(64);
    entries_.reserve(64);
    crowd_.reserve(64);
    placed_.reserve(64);
    order_.reserve(64);
}

float LabelLayout::ScaleFor(float lineMetres, float depth, float pixelsPerUnitAtOneMetre, float minPixels, float maxPixels) {
    if (lineMetres <= 0.0f || depth <= 0.0f || pixelsPerUnitAtOneMetre <= 0.0f) return 1.0f;
    float natural = lineMetres * pixelsPerUnitAtOneMetre / depth;
    // With a 0.45 m line at depth 10 and 1000 pixels per unit, natural is 45 pixels; a minimum of
    // 60 gives 60 / 45 = 1.33. The inner max keeps the bounds in order, which std::clamp requires.
    return std::clamp(natural, minPixels, std::max(minPixels, maxPixels)) / natural;
}

float LabelLayout::DistanceFade(float distance, float start, float end) {
    if (end <= start) return distance <= start ? 1.0f : 0.0f;
    float t = std::clamp((distance - start) / (end - start), 0.0f, 1.0f);
    // Smoothstep turned over: from 20 to 40, a distance of 25 gives t = 0.25 and a fade of 0.84.
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

// Needs the groups sorted by priority, since a crowded box is tested only against those kept
// before it. If A overlaps B and B overlaps C, A stays, B goes and C stays, as far as the two
// limits allow.
void LabelLayout::ThinCrowd(std::vector<Crowded>& groups, std::vector<Box>& kept) {
    kept.clear();
    int crowdedKept = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        Crowded& g = groups[i];
        int covers = 0;
        // Counts dropped groups too, so this measures how dense the crowd is, not what remains
        // visible.
        for (size_t j = 0; j < groups.size(); ++j)
            if (j != i && g.box.Overlaps(groups[j].box)) ++covers;
        bool stays = g.marked || covers == 0;
        if (!stays && covers <= handful && crowdedKept < fewNearest) {
            stays = std::none_of(kept.begin(), kept.end(), [&g](const Box& b) { return g.box.Overlaps(b); });
            if (stays) ++crowdedKept;
        }
        g.shown = stays ? 1.0f : 0.0f;
        if (stays) kept.push_back(g.box);
    }
}

void LabelLayout::Layout(Scene& scene, const FrameView& view, Font& font) {
    ++stamp_;
    if (stamp_ == 0) ++stamp_;  // 0 marks parts never stamped
    placements_.clear();
    entries_.clear();
    auto& labels = scene.Registry<WorldLabel>();
    const float screenScale = static_cast<float>(view.height) / kReferenceHeight;

    for (WorldLabel* label : labels) {
        // Slots are 16 bits wide. The limit also lets the uint16_t loop below end: with 65536
        // entries its counter would wrap to 0 first.
        if (placements_.size() >= 0xffff) break;
        Transform& t = label->transform();
        glm::vec4 a = t.LocalToWorldMatrix() * glm::vec4(label->anchorOffset.x, label->anchorOffset.y, label->anchorOffset.z, 1.0f);
        Vector3 anchor{a.x, a.y, a.z};
        TextRenderer* name = label->name.get();
        float line = name ? name->characterSize * std::fabs(name->transform().LossyScale().y) : 0.45f;
        // Depth along the view direction sets the size on screen; the fade uses the straight-line
        // distance.
        float depth = Vector3::Dot(anchor - view.cameraPosition, view.cameraForward);
        float scale = ScaleFor(line, depth, view.pixelsPerUnitAtOneMetre, label->minPixels * screenScale, label->maxPixels * screenScale);
        float distance = (anchor - view.cameraPosition).magnitude();

        Entry e{label, distance, 1.0f, {}, false};
        glm::vec4 clip = view.viewProj * glm::vec4(anchor.x, anchor.y, anchor.z, 1.0f);
        // Keeps anchors at or behind the camera out of the divide. onScreen means no more than
        // that: an anchor past the screen's edge still joins the crowd.
        if (clip.w > 0.01f) {
            float px = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(view.width);
            float py = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(view.height);
            float linePx = line * scale * view.pixelsPerUnitAtOneMetre / std::max(depth, 0.01f);
            float half = 0.6f * linePx, top = 0.5f * linePx;
            if (Shown(name) && font.loaded()) {
                half = std::max(half, 0.5f * font.Measure(name->text, name->bold) * linePx);
                top = kFlagTop * linePx;
            }
            if (Shown(label->bubble.get())) {
                half = std::max(half, 1.4f * linePx);
                top = std::max(top, kBubbleTop * linePx);
            }
            // A little room around each name: labels that touch read as one long word.
            float pad = kPadding * linePx;
            // Pixel y grows upwards here, so top is added.
            e.box = {px - half - pad, py - 0.5f * linePx, px + half + pad, py + top};
            e.onScreen = true;
        }
        if (!label->marked) e.target = DistanceFade(distance, label->fadeStart, label->fadeEnd);
        // Comes after the fade so that hidden wins even over marked.
        if (label->hidden) e.target = 0.0f;

        uint16_t slot = static_cast<uint16_t>(placements_.size());
        placements_.push_back({anchor, scale, 1.0f, line, label->marked, label->markColor});
        if (name) {
            name->labelStamp = stamp_;
            name->labelSlot = slot;
        }
        for (SpriteRenderer* part : {label->flag.get(), label->bubble.get(), label->icon.get()})
            if (part) {
                part->labelStamp = stamp_;
                part->labelSlot = slot;
            }
        entries_.push_back(e);
    }

    // The player's group first, then nearest first: the pack at the start reads as a few names,
    // not a wall of them.
    std::vector<uint16_t>& order = order_;
    order.clear();
    for (uint16_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].onScreen && entries_[i].target > 0.0f) order.push_back(i);
    std::sort(order.begin(), order.end(), [this](uint16_t a, uint16_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        if (x.label->marked != y.label->marked) return x.label->marked;
        return x.distance < y.distance;
    });
    crowd_.clear();
    for (uint16_t i : order) crowd_.push_back({entries_[i].box, entries_[i].label->marked, 1.0f});
    ThinCrowd(crowd_, placed_);
    // crowd_ was filled in the sequence of order, so k matches in both.
    for (size_t k = 0; k < order.size(); ++k) entries_[order[k]].target *= crowd_[k].shown;

    // At 60 frames a second this is 8 / 60 = 0.13 of the remaining gap per frame. The clamp stops
    // a frame longer than 0.125 s from overshooting.
    float ease = std::clamp(view.deltaTime * kEaseRate, 0.0f, 1.0f);
    for (size_t i = 0; i < entries_.size(); ++i) {
        WorldLabel* label = entries_[i].label;
        label->shownAlpha += (entries_[i].target - label->shownAlpha) * ease;
        placements_[i].alpha = std::clamp(label->shownAlpha, 0.0f, 1.0f);
    }
}

}  // namespace platform::render
