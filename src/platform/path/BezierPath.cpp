/*
 * Stores the anchors of a piecewise cubic curve and keeps their control points consistent with
 * them. Building the path or replacing an anchor first flattens it if it is an XZ path, then
 * recomputes the automatic controls. SegmentPoints hands out the four points of one segment, which
 * the static evaluators turn into a position or a derivative.
 */
#include "platform/path/BezierPath.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

BezierPath::BezierPath(std::vector<BezierAnchor> anchors, bool closed, PathSpace space)
    : anchors_(std::move(anchors)), closed_(closed), space_(space) {
    // Flattening comes first so that the automatic handles are measured from horizontal distances,
    // without the dropped heights.
    Flatten();
    AutoSetControls();
}

BezierPath BezierPath::Smooth(const std::vector<Vector3>& anchors, bool closed, PathSpace space,
                              float autoControlLength) {
    std::vector<BezierAnchor> list;
    list.reserve(anchors.size());
    // The anchor position fills both controls only until AutoSetControls replaces them below.
    for (Vector3 p : anchors) list.push_back(BezierAnchor{p, p, p, true, 0.0f});
    BezierPath path;
    path.anchors_ = std::move(list);
    path.closed_ = closed;
    path.space_ = space;
    path.autoControlLength_ = autoControlLength;
    path.Flatten();
    path.AutoSetControls();
    return path;
}

int BezierPath::NumSegments() const {
    int n = NumAnchors();
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

// The neighbours' automatic handles depend on this anchor as well, so all of them are recomputed.
// The index is not checked.
void BezierPath::SetAnchor(int i, const BezierAnchor& a) {
    anchors_[static_cast<size_t>(i)] = a;
    Flatten();
    AutoSetControls();
}

void BezierPath::SetAutoControlLength(float k) {
    autoControlLength_ = k;
    AutoSetControls();
}

std::array<Vector3, 4> BezierPath::SegmentPoints(int i) const {
    const BezierAnchor& a = anchors_[static_cast<size_t>(i)];
    // The wrap joins the last segment of a closed path back to anchor 0.
    const BezierAnchor& b = anchors_[static_cast<size_t>((i + 1) % NumAnchors())];
    return {a.position, a.controlOut, b.controlIn, b.position};
}

float BezierPath::AngleAt(int segment, float t) const {
    if (anchors_.empty()) return 0.0f;
    float a = anchors_[static_cast<size_t>(segment)].angle;
    float b = anchors_[static_cast<size_t>((segment + 1) % NumAnchors())].angle;
    // Plain interpolation of the numbers, not the shorter way round: from 350 to 10 degrees the
    // middle is 180.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// A flat path lives in the XZ plane: heights of anchors and controls are dropped.
void BezierPath::Flatten() {
    if (space_ != PathSpace::XZ) return;
    for (BezierAnchor& a : anchors_) {
        a.position = Flat(a.position);
        a.controlIn = Flat(a.controlIn);
        a.controlOut = Flat(a.controlOut);
    }
}

// Smooth controls: the tangent at an anchor bisects the directions to its neighbours, and each
// handle reaches a fixed fraction of the distance to the neighbour on its side.
void BezierPath::AutoSetControls() {
    int n = NumAnchors();
    for (int i = 0; i < n; ++i) {
        BezierAnchor& a = anchors_[static_cast<size_t>(i)];
        if (!a.autoControls) continue;
        bool hasPrev = closed_ || i > 0;
        bool hasNext = closed_ || i < n - 1;
        // A lone anchor on a closed path would otherwise be its own neighbour.
        if (n < 2) hasPrev = hasNext = false;
        Vector3 p = a.position;
        Vector3 toPrev = hasPrev ? anchors_[static_cast<size_t>((i - 1 + n) % n)].position - p : Vector3::zero();
        Vector3 toNext = hasNext ? anchors_[static_cast<size_t>((i + 1) % n)].position - p : Vector3::zero();
        float dPrev = toPrev.magnitude(), dNext = toNext.magnitude();
        if (hasPrev && hasNext && dPrev > 1e-6f && dNext > 1e-6f) {
            // Unit directions are subtracted so that the farther neighbour does not pull the
            // tangent its way. With neighbours at (-10, 0, 0) and (0, 0, 2) from the anchor, the
            // tangent is about (0.71, 0, 0.71), and a fraction of 0.35 gives handles 3.5 and 0.7
            // long.
            Vector3 dir = (toNext / dNext - toPrev / dPrev).normalized();
            a.controlOut = p + dir * (dNext * autoControlLength_);
            a.controlIn = p - dir * (dPrev * autoControlLength_);
        } else if (hasNext && dNext > 1e-6f) {
            // With one usable neighbour, at an open end or where the other neighbour coincides,
            // the handle points straight at it and the opposite one mirrors it.
            a.controlOut = p + toNext * autoControlLength_;
            a.controlIn = p - toNext * autoControlLength_;
        } else if (hasPrev && dPrev > 1e-6f) {
            a.controlIn = p + toPrev * autoControlLength_;
            a.controlOut = p - toPrev * autoControlLength_;
        } else {
            a.controlIn = a.controlOut = p;
        }
    }
}

// Bernstein form: the weights sum to 1, and at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
Vector3 BezierPath::EvaluateCubic(const std::array<Vector3, 4>& p, float t) {
    float u = 1.0f - t;
    return p[0] * (u * u * u) + p[1] * (3.0f * u * u * t) + p[2] * (3.0f * u * t * t) + p[3] * (t * t * t);
}

// The result is not a unit vector. At t = 0 it is 3 * (p[1] - p[0]), so it vanishes when a control
// point sits on its anchor.
Vector3 BezierPath::EvaluateCubicDerivative(const std::array<Vector3, 4>& p, float t) {
    float u = 1.0f - t;
    return (p[1] - p[0]) * (3.0f * u * u) + (p[2] - p[1]) * (6.0f * u * t) + (p[3] - p[2]) * (3.0f * t * t);
}

}  // namespace platform
