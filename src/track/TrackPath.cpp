/*
 * Answers distance and closest-point queries on a path sampled in local space. The setters replace
 * the local samples and mark the world copy stale; World() refreshes that copy when a query finds
 * its version out of step with the transform's. Closest-point queries scan segments in Search,
 * then turn the winning segment and the fraction along it into a distance.
 */
#include "track/TrackPath.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

namespace track {

using platform::Vector3;
using platform::VertexPath;

namespace {

// Projects p on the line and clamps the fraction to the segment: with a at 0 and b at 10 on one
// axis, p at 4 gives t = 0.4, and p at 15 gives t = 1, which is b.
Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float sq = ab.sqrMagnitude();
    if (sq <= 0.0f) return a;
    float t = platform::Mathf::Clamp01(Vector3::Dot(p - a, ab) / sq);
    return a + ab * t;
}

// The closest point of the segments starting at vertices minPoint .. maxPoint - 1.
struct Nearest {
    int prev = 0;
    int next = 0;
    float percent = 0.0f;
    Vector3 point;
    // While false, the other fields are only defaults and name no segment.
    bool found = false;
};

Nearest Search(const VertexPath& path, Vector3 p, int minPoint, int maxPoint) {
    Nearest best;
    int count = path.NumPoints();
    float bestSq = std::numeric_limits<float>::max();
    for (int i = minPoint; i < maxPoint; ++i) {
        int j = i + 1;
        // The last vertex starts a segment only on a closed path: with 5 vertices, i = 4 wraps to
        // j = 0.
        if (j >= count) {
            if (!path.isClosed) break;
            j %= count;
        }
        Vector3 c = ClosestPointOnSegment(p, path.vertices[static_cast<size_t>(i)], path.vertices[static_cast<size_t>(j)]);
        float s = (p - c).sqrMagnitude();
        // On an exact tie the earlier segment stays.
        if (s < bestSq) {
            bestSq = s;
            best.prev = i;
            best.next = j;
            best.point = c;
            best.found = true;
        }
    }
    if (!best.found) return best;
    Vector3 a = path.vertices[static_cast<size_t>(best.prev)];
    float span = Vector3::Distance(path.vertices[static_cast<size_t>(best.next)], a);
    // A zero-length segment (a closed path's seam) sits exactly on its first vertex.
    best.percent = span > 0.0f ? Vector3::Distance(best.point, a) / span : 0.0f;
    best.point = Vector3::LerpUnclamped(a, path.vertices[static_cast<size_t>(best.next)], best.percent);
    return best;
}

}  // namespace

void TrackPath::SetPath(const platform::BezierPath& bezier, float spacing) {
    bezier_ = bezier;
    spacing_ = spacing;
    local_ = VertexPath(bezier, spacing);
    worldVersion_ = 0;
}

// Leaves bezier_ and spacing_ alone, so their accessors still give what SetPath last stored.
void TrackPath::SetVertexPath(VertexPath localPath) {
    local_ = std::move(localPath);
    worldVersion_ = 0;
}

// The reference is to one shared copy, which a later call refills after a move or a new path.
const VertexPath& TrackPath::World() const {
    const platform::Transform& t = transform();
    if (worldVersion_ != t.version()) {
        local_.TransformInto(world_, t.Position(), t.Rotation(), t.LossyScale());
        worldVersion_ = t.version();
    }
    return world_;
}

Vector3 TrackPath::PointAtDistance(float distance, EndOfPathMode end) const {
    return World().PointAtDistance(distance, end);
}

platform::Quaternion TrackPath::RotationAtDistance(float distance, EndOfPathMode end) const {
    return World().RotationAtDistance(distance, end);
}

int TrackPath::GetPointIndexAtDistance(float distance, EndOfPathMode end) const {
    const VertexPath& w = World();
    // The lookup takes a fraction of the length: 30 along a path of 120 is 0.25.
    float t = w.length > 0.0f ? distance / w.length : 0.0f;
    return w.CalculatePercentOnPathData(t, end).previousIndex;
}

float TrackPath::ClosestDistanceAlongPath(Vector3 p) const {
    const VertexPath& w = World();
    if (w.NumPoints() == 0) return 0.0f;
    // A lone vertex of an open path finds no segment; the default indices then read its cumulative
    // length.
    Nearest n = Search(w, p, 0, w.NumPoints());
    return platform::Mathf::LerpUnclamped(w.cumulativeLengths[static_cast<size_t>(n.prev)],
                                          w.cumulativeLengths[static_cast<size_t>(n.next)], n.percent);
}

PointAndDistance TrackPath::GetClosestPointAndDistanceOnPath(Vector3 p) const {
    return GetClosestPointAndDistanceOnPathWithLimits(p, 0, VertexCount());
}

PointAndDistance TrackPath::GetClosestPointAndDistanceOnPathWithLimits(Vector3 p, int minPoint, int maxPoint) const {
    const VertexPath& w = World();
    int count = w.NumPoints();
    if (count == 0) return {};
    // Out-of-range windows are clamped to the path rather than read past its ends.
    minPoint = std::clamp(minPoint, 0, count - 1);
    // maxPoint is exclusive and may equal count, while minPoint has to be a valid index.
    maxPoint = std::min(maxPoint, count);
    if (minPoint >= maxPoint) {
        // An empty window: its first vertex, instead of dividing by zero.
        size_t i = static_cast<size_t>(minPoint);
        return {w.vertices[i], w.times[i] * w.length};
    }
    Nearest n = Search(w, p, minPoint, maxPoint);
    if (!n.found) {
        // Only the last vertex of an open path: nothing beyond it to search.
        size_t i = static_cast<size_t>(minPoint);
        return {w.vertices[i], w.times[i] * w.length};
    }
    // Times are fractions of the length: halfway between 0.50 and 0.52 is 0.51, or 102 along a
    // path of 200.
    float time = platform::Mathf::LerpUnclamped(w.times[static_cast<size_t>(n.prev)], w.times[static_cast<size_t>(n.next)],
                                                n.percent);
    return {n.point, time * w.length};
}

}  // namespace track
