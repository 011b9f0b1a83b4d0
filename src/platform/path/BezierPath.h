#pragma once
// The authoring form of a path: cubic Bezier segments between anchors, each anchor with the
// control point before it (`controlIn`) and after it (`controlOut`). Anchors marked
// `autoControls` get smooth controls computed from their neighbours, so a designer can write
// only anchor positions. VertexPath samples it into evenly spaced vertices.
#include <array>
#include <vector>

#include "platform/core/Vector3.h"

namespace platform {

// XZ paths lie flat in the horizontal plane (every height is dropped); XYZ paths are free 3D.
enum class PathSpace { XYZ, XZ };

struct BezierAnchor {
    Vector3 position;
    Vector3 controlIn;   // absolute position of the control point before the anchor
    Vector3 controlOut;  // absolute position of the control point after the anchor
    bool autoControls = true;
    float angle = 0.0f;  // banking of a 3D path at this anchor, degrees about the tangent
};

class BezierPath {
public:
    BezierPath() = default;
    BezierPath(std::vector<BezierAnchor> anchors, bool closed, PathSpace space);
    // Anchors only; every control point is smoothed automatically.
    static BezierPath Smooth(const std::vector<Vector3>& anchors, bool closed, PathSpace space,
                             float autoControlLength = 0.35f);

    int NumAnchors() const { return static_cast<int>(anchors_.size()); }
    // An open path of n anchors has n - 1 segments; a closed one has n.
    int NumSegments() const;
    const BezierAnchor& Anchor(int i) const { return anchors_[static_cast<size_t>(i)]; }
    void SetAnchor(int i, const BezierAnchor& a);

    // The four points of segment i: anchor, its out control, the next anchor's in control, the next anchor.
    std::array<Vector3, 4> SegmentPoints(int i) const;
    // Banking at segment i, parameter t in [0, 1].
    float AngleAt(int segment, float t) const;

    bool isClosed() const { return closed_; }
    PathSpace space() const { return space_; }
    // Fraction of the distance to a neighbour used for automatic control points.
    float autoControlLength() const { return autoControlLength_; }
    void SetAutoControlLength(float k);
    Vector3 up{0, 1, 0};

    // Recomputes the controls of every anchor marked autoControls (after moving anchors).
    void AutoSetControls();

    static Vector3 EvaluateCubic(const std::array<Vector3, 4>& p, float t);
    static Vector3 EvaluateCubicDerivative(const std::array<Vector3, 4>& p, float t);

private:
    void Flatten();

    std::vector<BezierAnchor> anchors_;
    bool closed_ = false;
    PathSpace space_ = PathSpace::XZ;
    float autoControlLength_ = 0.35f;
};

}  // namespace platform
