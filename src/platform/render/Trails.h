#pragma once
// Ribbons behind moving objects: each TrailRenderer leaves points while it emits; points live
// `time` seconds and the ribbon narrows and fades from the object back along them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Vector3.h"

namespace platform {
class Scene;
class TrailRenderer;
}  // namespace platform

namespace platform::render {

class Billboards;
struct FrameView;

class Trails {
public:
    void Update(Scene& scene, const FrameView& view, Billboards& out);

private:
    struct Point {
        Vector3 position;
        float time;
    };
    struct Trail {
        uint64_t objectId = 0;
        unsigned clearCount = 0;
        bool seen = false;
        std::vector<Point> points;
    };
    std::unordered_map<const TrailRenderer*, Trail> trails_;
    float clock_ = 0.0f;
};

}  // namespace platform::render
