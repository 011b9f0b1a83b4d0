#pragma once
// A path sampled into vertices about `spacing` apart, with per-vertex tangent, normal, time
// (0 at the first vertex, 1 at the last) and cumulative length. Normals of a flat path lie
// horizontal and point to the right of the direction of travel, so Cross(tangent, normal)
// points up; a 3D path carries a rotation-minimising frame turned by the anchors' banking.
// A closed path ends on a copy of its first vertex, so distances wrap without a seam.
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/path/BezierPath.h"
#include "platform/path/EndOfPathMode.h"

namespace platform {

class VertexPath {
public:
    VertexPath() = default;
    // Samples the curve; accuracy is the number of curve evaluations per metre.
    VertexPath(const BezierPath& bezier, float spacing, float accuracy = 10.0f);
    // A polyline through the given points (at least two), tangents from the neighbours.
    static VertexPath FromPoints(std::vector<Vector3> points, bool closed, PathSpace space,
                                 Vector3 up = Vector3::up());

    std::vector<Vector3> vertices;
    std::vector<Vector3> tangents;
    std::vector<Vector3> normals;
    std::vector<float> times;
    std::vector<float> cumulativeLengths;
    float length = 0.0f;
    bool isClosed = false;
    PathSpace space = PathSpace::XZ;
    Vector3 up{0, 1, 0};

    int NumPoints() const { return static_cast<int>(vertices.size()); }

    // The neighbouring vertices whose times enclose t (after the end mode) and how far between them.
    struct TimeOnPath {
        int previousIndex = 0;
        int nextIndex = 0;
        float percentBetweenIndices = 0.0f;
    };
    // t = d / length, then: Stop clamps to [0, 1]; Reverse ping-pongs with period 2; Loop wraps.
    static float ApplyEndMode(float t, EndOfPathMode mode);
    TimeOnPath CalculatePercentOnPathData(float t, EndOfPathMode mode) const;

    Vector3 PointAtTime(float t, EndOfPathMode mode = EndOfPathMode::Loop) const;
    Vector3 PointAtDistance(float d, EndOfPathMode mode = EndOfPathMode::Loop) const;
    Vector3 DirectionAtDistance(float d, EndOfPathMode mode = EndOfPathMode::Loop) const;
    Vector3 NormalAtDistance(float d, EndOfPathMode mode = EndOfPathMode::Loop) const;
    // Forward along the tangent, local Y along the normal (across the path).
    Quaternion RotationAtDistance(float d, EndOfPathMode mode = EndOfPathMode::Loop) const;

    // This path moved by a pose; writes into `out` (reusing its storage, so no allocation
    // once it has the same size). Lengths and times are measured again in the new space.
    void TransformInto(VertexPath& out, Vector3 position, Quaternion rotation, Vector3 scale) const;

private:
    float TimeAtDistance(float d) const { return length > 0.0f ? d / length : 0.0f; }
    // The unit blend of a per-vertex list at p, or its earlier entry where the blend vanishes.
    static Vector3 BlendUnit(const std::vector<Vector3>& list, const TimeOnPath& p);
    void BuildFrames(const std::vector<float>& bankAngles);
    void MeasureLengths();
};

}  // namespace platform
