#pragma once
// Places the world's label groups (WorldLabel) for one frame: the scale that holds each
// group's name at a steady height on screen, and how visible it is (distance, and whether it
// covers the player's group or a nearer one). Billboards draws the groups' parts with it.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace platform {
class Scene;
class WorldLabel;
}  // namespace platform

namespace platform::render {

class Font;
struct FrameView;

struct LabelPlacement {
    Vector3 anchor;     // world position the group is scaled about
    float scale = 1.0f; // applied to the parts' sizes and their offsets from the anchor
    float alpha = 1.0f;
    float line = 0.45f;  // the name's line height in metres, before scaling
    bool marked = false;
    Color markColor;
};

class LabelLayout {
public:
    LabelLayout();
    // Lays out every active group and stamps its parts with their slot for this frame.
    void Layout(Scene& scene, const FrameView& view, Font& font);
    const LabelPlacement* Find(uint32_t stamp, uint16_t slot) const {
        return stamp == stamp_ && slot < placements_.size() ? &placements_[slot] : nullptr;
    }
    const std::vector<LabelPlacement>& placements() const { return placements_; }

    // The factor that brings a line `lineMetres` high, `depth` metres in front of the camera,
    // to its on-screen height clamped to [minPixels, maxPixels] (pixels for this screen).
    static float ScaleFor(float lineMetres, float depth, float pixelsPerUnitAtOneMetre, float minPixels, float maxPixels);
    // 1 up to `start` metres away, 0 from `end` on, smooth in between.
    static float DistanceFade(float distance, float start, float end);

    // A group's room on screen, in pixels.
    struct Box {
        float x0, y0, x1, y1;
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    // A group as the thinning of a crowd sees it; `shown` is what it is left with (1 or 0).
    struct Crowded {
        Box box;
        bool marked = false;
        float shown = 1.0f;
    };
    // Thins the groups that crowd each other on screen, given the player's first and then nearest
    // first: the player's stays; a group that covers nobody stays; of the ones that cover others
    // at most `fewNearest` stay, nearest first and only where they cover no group kept; and one
    // that covers more than `handful` others goes whatever its distance (the pack at the start
    // is then the player's label alone). As the pack spreads they come back. `kept` is scratch.
    static constexpr int fewNearest = 3;
    static constexpr int handful = 4;
    static void ThinCrowd(std::vector<Crowded>& groups, std::vector<Box>& kept);

private:
    struct Entry {
        WorldLabel* label;
        float distance;
        float target;
        Box box;
        bool onScreen;
    };
    std::vector<LabelPlacement> placements_;
    std::vector<Entry> entries_;
    std::vector<Crowded> crowd_;
    std::vector<Box> placed_;
    std::vector<uint16_t> order_;
    uint32_t stamp_ = 0;
};

}  // namespace platform::render
