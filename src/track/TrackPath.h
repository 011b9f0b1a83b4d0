#pragma once
// The path of a track (or of a dolphin's or gull flock's route), on the scene object that
// carries it (tagged "Path" for the live track). It holds the sampled path in its object's
// local space and answers in world space: the point and rotation at a distance, the vertex at
// a distance, and the closest point of the path to a position, optionally searching only a
// window of vertices (runners bound it by the track markers they find).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/path/BezierPath.h"
#include "platform/path/EndOfPathMode.h"
#include "platform/path/VertexPath.h"

namespace track {

using platform::EndOfPathMode;

// A point on the path and its distance along it.
struct PointAndDistance {
    platform::Vector3 point;
    float distance = 0.0f;
};

class TrackPath : public platform::Component {
public:
    // Authoring: sample a curve (local to this object) into vertices about `spacing` apart.
    void SetPath(const platform::BezierPath& bezier, float spacing);
    // Or take an already sampled path (local to this object).
    void SetVertexPath(platform::VertexPath localPath);
    const platform::BezierPath& bezierPath() const { return bezier_; }
    float spacing() const { return spacing_; }

    platform::Vector3 PointAtDistance(float distance, EndOfPathMode end = EndOfPathMode::Loop) const;
    platform::Quaternion RotationAtDistance(float distance, EndOfPathMode end = EndOfPathMode::Loop) const;
    // Index of the vertex at or before the distance.
    int GetPointIndexAtDistance(float distance, EndOfPathMode end = EndOfPathMode::Loop) const;
    // Distance along the path (cumulative lengths) of the path point closest to p.
    float ClosestDistanceAlongPath(platform::Vector3 p) const;
    // Closest path point to p and its distance along the path (times x length).
    PointAndDistance GetClosestPointAndDistanceOnPath(platform::Vector3 p) const;
    // As above, searching only the segments starting at vertices minPoint .. maxPoint - 1.
    // An empty window gives vertex minPoint and its distance.
    PointAndDistance GetClosestPointAndDistanceOnPathWithLimits(platform::Vector3 p, int minPoint, int maxPoint) const;

    int VertexCount() const { return World().NumPoints(); }
    platform::Vector3 Vertex(int i) const { return World().vertices[static_cast<size_t>(i)]; }
    platform::Vector3 Tangent(int i) const { return World().tangents[static_cast<size_t>(i)]; }
    platform::Vector3 Normal(int i) const { return World().normals[static_cast<size_t>(i)]; }
    float Time(int i) const { return World().times[static_cast<size_t>(i)]; }
    float CumulativeLength(int i) const { return World().cumulativeLengths[static_cast<size_t>(i)]; }
    float length() const { return World().length; }
    bool isClosed() const { return World().isClosed; }
    platform::PathSpace space() const { return World().space; }
    platform::Vector3 up() const { return World().up; }

    // The sampled path in world space (follows this object when it moves).
    const platform::VertexPath& World() const;
    const platform::VertexPath& Local() const { return local_; }

private:
    platform::BezierPath bezier_;
    float spacing_ = 1.0f;
    platform::VertexPath local_;
    mutable platform::VertexPath world_;
    mutable uint32_t worldVersion_ = 0;  // transform version the world copy was made at; 0 = stale
};

}  // namespace track
