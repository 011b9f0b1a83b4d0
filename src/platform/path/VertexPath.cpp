/*
 * Turns a curve or a list of points into a polyline with a tangent, a normal and a normalised time
 * at each vertex, then answers queries by distance along it. Both ways of building place the
 * vertices and tangents first, then call MeasureLengths and finally BuildFrames, which needs the
 * lengths and times. A query converts the distance to a time, applies the end mode, finds the two
 * surrounding vertices and blends between them. Closed paths repeat their first vertex at the end,
 * so the closing stretch needs no special case in a query.
 */
#include "platform/path/VertexPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Mathf.h"

namespace platform {
namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// Any unit vector perpendicular to t, preferring the right of travel under `up`.
Vector3 RightOf(Vector3 t, Vector3 up) {
    // The first cross product vanishes when travel runs along `up`, as on a vertical climb, so
    // another reference axis is tried. The last one matters when `up` and the travel both lie
    // along forward.
    Vector3 r = Vector3::Cross(up, t);
    if (r.sqrMagnitude() < 1e-10f) r = Vector3::Cross(Vector3::forward(), t);
    if (r.sqrMagnitude() < 1e-10f) r = Vector3::Cross(Vector3::right(), t);
    return r.normalized();
}

// Signed angle (degrees) turning `from` onto `to` about `axis`, with AngleAxis's sense.
float SignedAngleAbout(Vector3 from, Vector3 to, Vector3 axis) {
    // Vector3::Angle has no sign, so both turns are tried and the one landing closer to `to` wins.
    float angle = Vector3::Angle(from, to);
    if (angle < 1e-4f) return 0.0f;
    Vector3 plus = Quaternion::AngleAxis(angle, axis) * from;
    Vector3 minus = Quaternion::AngleAxis(-angle, axis) * from;
    return (plus - to).sqrMagnitude() <= (minus - to).sqrMagnitude() ? angle : -angle;
}

}  // namespace

VertexPath::VertexPath(const BezierPath& bezier, float spacing, float accuracy) {
    isClosed = bezier.isClosed();
    space = bezier.space();
    up = space == PathSpace::XZ ? Vector3::up() : bezier.up.normalized();
    int segments = bezier.NumSegments();
    // Without a segment there is nothing to sample. A single anchor still gives one vertex with a
    // default frame, and no anchors leave the arrays empty.
    if (segments == 0) {
        if (bezier.NumAnchors() == 1) {
            vertices = {bezier.Anchor(0).position};
            tangents = {Vector3::forward()};
            normals = {Vector3::right()};
            times = {0.0f};
            cumulativeLengths = {0.0f};
        }
        return;
    }
    // A spacing of zero would keep the vertex-placing loop below from ever ending.
    spacing = std::max(spacing, 0.01f);
    accuracy = std::max(accuracy, 1.0f);

    // Where each vertex came from on the curve, for its tangent and banking.
    std::vector<int> vertexSegment;
    std::vector<float> vertexT;
    // Keeps the three lists the same length; the tangent pass reads them by the same index.
    auto add = [&](Vector3 p, int seg, float t) {
        vertices.push_back(p);
        vertexSegment.push_back(seg);
        vertexT.push_back(t);
    };

    add(bezier.SegmentPoints(0)[0], 0, 0.0f);
    Vector3 previous = vertices[0];
    float sinceLast = 0.0f;  // arc length walked since the last vertex
    for (int s = 0; s < segments; ++s) {
        auto p = bezier.SegmentPoints(s);
        float net = Vector3::Distance(p[0], p[1]) + Vector3::Distance(p[1], p[2]) + Vector3::Distance(p[2], p[3]);
        float estimate = Vector3::Distance(p[0], p[3]) + net * 0.5f;
        // The estimate adds half the control polygon's length to the chord, and accuracy is the
        // number of samples per unit of it. A straight segment of length 10 with its controls in
        // order along it gives 15, so an accuracy of 10 takes 150 steps.
        int divisions = std::max(1, static_cast<int>(std::ceil(estimate * accuracy)));
        float dt = 1.0f / static_cast<float>(divisions);
        for (int k = 1; k <= divisions; ++k) {
            float t = static_cast<float>(k) * dt;
            Vector3 point = BezierPath::EvaluateCubic(p, t);
            float step = Vector3::Distance(point, previous);
            sinceLast += step;
            // One step can cross several vertices. With spacing 1, 0.5 already walked and a step
            // of 2, the sum is 2.5: back is 0.75 and then 0.25, placing vertices 0.5 and 1.5 past
            // the previous sample and leaving 0.5 to carry on.
            while (sinceLast >= spacing) {
                float overshoot = sinceLast - spacing;
                float back = step > 0.0f ? overshoot / step : 0.0f;
                add(point + (previous - point) * back, s, t - back * dt);
                sinceLast = overshoot;
            }
            // Both previous and sinceLast carry over into the next segment, so the spacing does
            // not restart at anchors.
            previous = point;
        }
    }
    // The path ends exactly on its last anchor (on a closed path, on a copy of the first vertex).
    Vector3 endPoint = bezier.SegmentPoints(segments - 1)[3];
    // A leftover under a tenth of the spacing stretches the last gap instead of adding a tiny one.
    // With spacing 1, a length of 5.05 moves the vertex at 5 to the end, while 5.4 adds another
    // vertex. The size test keeps a very short path from losing its start.
    if (sinceLast < spacing * 0.1f && vertices.size() > 1) {
        vertices.back() = endPoint;
        vertexSegment.back() = segments - 1;
        vertexT.back() = 1.0f;
    } else {
        add(endPoint, segments - 1, 1.0f);
    }
    if (isClosed) vertices.back() = vertices.front();

    size_t n = vertices.size();
    tangents.resize(n);
    std::vector<float> banking(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        auto p = bezier.SegmentPoints(vertexSegment[i]);
        Vector3 d = BezierPath::EvaluateCubicDerivative(p, vertexT[i]);
        if (space == PathSpace::XZ) d = Flat(d);
        if (d.sqrMagnitude() < 1e-10f) {
            // Coincident control points: fall back to the neighbours' chord.
            size_t a = i > 0 ? i - 1 : i, b = i + 1 < n ? i + 1 : i;
            d = vertices[b] - vertices[a];
        }
        tangents[i] = d.normalized();
        banking[i] = bezier.AngleAt(vertexSegment[i], vertexT[i]);
    }
    // Handles set by hand may differ on the two sides of the first anchor. Sharing one tangent
    // keeps the direction continuous across the seam.
    if (isClosed) tangents.back() = tangents.front();
    MeasureLengths();
    BuildFrames(banking);
}

VertexPath VertexPath::FromPoints(std::vector<Vector3> points, bool closed, PathSpace space, Vector3 up) {
    VertexPath path;
    path.isClosed = closed;
    path.space = space;
    path.up = space == PathSpace::XZ ? Vector3::up() : up.normalized();
    if (space == PathSpace::XZ)
        for (Vector3& p : points) p = Flat(p);
    // Four corners of a closed square become five vertices. A list that already repeats its first
    // point is left as it is.
    if (closed && points.size() > 1 && !(points.back() == points.front())) points.push_back(points.front());
    path.vertices = std::move(points);
    size_t n = path.vertices.size();
    path.tangents.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vector3 d;
        if (n < 2) {
            d = Vector3::forward();
        } else if (closed && (i == 0 || i == n - 1)) {
            // The last vertex is a copy of the first, so the neighbours across the seam are
            // vertices 1 and n - 2. Both ends get the same tangent.
            d = path.vertices[1] - path.vertices[n - 2];
        } else {
            size_t a = i > 0 ? i - 1 : i, b = i + 1 < n ? i + 1 : i;
            d = path.vertices[b] - path.vertices[a];
        }
        path.tangents[i] = d.normalized();
    }
    path.MeasureLengths();
    path.BuildFrames(std::vector<float>(n, 0.0f));
    return path;
}

// Lengths follow the straight lines between vertices, not the curve behind them. Distances of 0, 3
// and 4 give times 0, 0.75 and 1, and a path of zero length gets all times 0.
void VertexPath::MeasureLengths() {
    size_t n = vertices.size();
    cumulativeLengths.resize(n);
    times.resize(n);
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) total += Vector3::Distance(vertices[i - 1], vertices[i]);
        cumulativeLengths[i] = total;
    }
    length = total;
    for (size_t i = 0; i < n; ++i) times[i] = total > 0.0f ? cumulativeLengths[i] / total : 0.0f;
    if (n > 0 && total > 0.0f) times[n - 1] = 1.0f;
}

// Flat paths: the horizontal right of travel. 3D paths: a rotation-minimising frame (double
// reflection), a closed loop's leftover twist spread along its length, then the banking.
void VertexPath::BuildFrames(const std::vector<float>& bankAngles) {
    size_t n = vertices.size();
    normals.resize(n);
    if (n == 0) return;
    if (space == PathSpace::XZ) {
        // Banking is ignored on flat paths, which return before it is applied.
        for (size_t i = 0; i < n; ++i) normals[i] = RightOf(tangents[i], Vector3::up());
        return;
    }
    normals[0] = RightOf(tangents[0], up);
    for (size_t i = 0; i + 1 < n; ++i) {
        Vector3 v1 = vertices[i + 1] - vertices[i];
        float c1 = Vector3::Dot(v1, v1);
        // Coincident vertices give no direction to reflect along, and dividing by c1 would blow
        // up, so the normal is carried over.
        if (c1 < 1e-12f) {
            normals[i + 1] = normals[i];
            continue;
        }
        // The first reflection carries the normal and tangent across to the next vertex. The
        // second, along v2, turns the carried tangent onto the real one and takes the normal with
        // it, so no extra roll creeps in. A tiny c2 means the tangents already agree.
        Vector3 rL = normals[i] - v1 * (2.0f / c1 * Vector3::Dot(v1, normals[i]));
        Vector3 tL = tangents[i] - v1 * (2.0f / c1 * Vector3::Dot(v1, tangents[i]));
        Vector3 v2 = tangents[i + 1] - tL;
        float c2 = Vector3::Dot(v2, v2);
        Vector3 r = c2 < 1e-12f ? rL : rL - v2 * (2.0f / c2 * Vector3::Dot(v2, rL));
        // Keep it exactly perpendicular to the tangent.
        r = r - tangents[i + 1] * Vector3::Dot(r, tangents[i + 1]);
        normals[i + 1] = r.sqrMagnitude() > 1e-12f ? r.normalized() : normals[i];
    }
    if (isClosed && n > 2 && length > 0.0f) {
        // The frame carried round the loop may not meet the one it started with. Each vertex takes
        // a share of the difference by its time: of a 40 degree twist, the vertex at time 0.25
        // turns by 10.
        float twist = SignedAngleAbout(normals[n - 1], normals[0], tangents[0]);
        for (size_t i = 1; i < n; ++i)
            normals[i] = Quaternion::AngleAxis(twist * times[i], tangents[i]) * normals[i];
        // Removes the rounding left over at the seam.
        normals[n - 1] = normals[0];
    }
    // Banking comes after the loop is closed, otherwise it would be measured as twist and spread
    // out again.
    for (size_t i = 0; i < n; ++i)
        if (bankAngles[i] != 0.0f) normals[i] = (Quaternion::AngleAxis(bankAngles[i], tangents[i]) * normals[i]).normalized();
}

float VertexPath::ApplyEndMode(float t, EndOfPathMode mode) {
    switch (mode) {
        case EndOfPathMode::Stop:
            return Mathf::Clamp01(t);
        case EndOfPathMode::Reverse:
            return Mathf::PingPong(t, 1.0f);
        case EndOfPathMode::Loop:
            break;
    }
    if (t < 0.0f) t += std::ceil(std::fabs(t));
    t -= std::floor(t);
    return t < 1.0f ? t : 0.0f;
}

VertexPath::TimeOnPath VertexPath::CalculatePercentOnPathData(float t, EndOfPathMode mode) const {
    TimeOnPath out;
    int n = NumPoints();
    if (n < 2) return out;
    t = ApplyEndMode(t, mode);
    if (t <= times[0]) return out;
    if (t >= times[static_cast<size_t>(n - 1)]) {
        // Equal indices make any blend return the last vertex itself.
        out.previousIndex = out.nextIndex = n - 1;
        return out;
    }
    // times[lo] <= t < times[hi]; the first split is at the evenly spaced guess.
    int lo = 0, hi = n - 1;
    int guess = std::clamp(Mathf::RoundToInt(t * static_cast<float>(n - 1)), 1, n - 2);
    if (times[static_cast<size_t>(guess)] <= t) lo = guess;
    else hi = guess;
    // Keeping t strictly below times[hi] steps past vertices with equal times. For times 0, 0.5,
    // 0.5, 1 and t = 0.5 the search ends on 2 and 3, so the interpolation below always has a span
    // above zero.
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (times[static_cast<size_t>(mid)] <= t) lo = mid;
        else hi = mid;
    }
    out.previousIndex = lo;
    out.nextIndex = hi;
    out.percentBetweenIndices = Mathf::InverseLerp(times[static_cast<size_t>(lo)], times[static_cast<size_t>(hi)], t);
    return out;
}

Vector3 VertexPath::PointAtTime(float t, EndOfPathMode mode) const {
    if (vertices.empty()) return Vector3::zero();
    TimeOnPath d = CalculatePercentOnPathData(t, mode);
    return Vector3::Lerp(vertices[static_cast<size_t>(d.previousIndex)], vertices[static_cast<size_t>(d.nextIndex)],
                         d.percentBetweenIndices);
}

// The end mode acts on the time, after the distance has been converted.
Vector3 VertexPath::PointAtDistance(float d, EndOfPathMode mode) const { return PointAtTime(TimeAtDistance(d), mode); }

Vector3 VertexPath::BlendUnit(const std::vector<Vector3>& list, const TimeOnPath& p) {
    Vector3 v = Vector3::Lerp(list[static_cast<size_t>(p.previousIndex)], list[static_cast<size_t>(p.nextIndex)],
                              p.percentBetweenIndices);
    // Blending shortens unit vectors: halfway between two at right angles the length is about
    // 0.71. Halfway between opposite ones it is zero and has no direction, so the earlier vertex's
    // vector is used.
    return v.sqrMagnitude() > 1e-12f ? v.normalized() : list[static_cast<size_t>(p.previousIndex)];
}

Vector3 VertexPath::DirectionAtDistance(float d, EndOfPathMode mode) const {
    if (vertices.empty()) return Vector3::forward();
    return BlendUnit(tangents, CalculatePercentOnPathData(TimeAtDistance(d), mode));
}

Vector3 VertexPath::NormalAtDistance(float d, EndOfPathMode mode) const {
    if (vertices.empty()) return Vector3::right();
    return BlendUnit(normals, CalculatePercentOnPathData(TimeAtDistance(d), mode));
}

Quaternion VertexPath::RotationAtDistance(float d, EndOfPathMode mode) const {
    if (vertices.empty()) return Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    // One search for both frames.
    const TimeOnPath p = CalculatePercentOnPathData(TimeAtDistance(d), mode);
    // The second argument is the path normal, not `up`; on a flat path that is the horizontal
    // right of travel.
    return Quaternion::LookRotation(BlendUnit(tangents, p), BlendUnit(normals, p));
}

// Frames are carried over by rotation, not rebuilt, and normals take no scale. Resizing the arrays
// of `out` lets repeated calls reuse their storage.
void VertexPath::TransformInto(VertexPath& out, Vector3 position, Quaternion rotation, Vector3 scale) const {
    size_t n = vertices.size();
    out.vertices.resize(n);
    out.tangents.resize(n);
    out.normals.resize(n);
    for (size_t i = 0; i < n; ++i) {
        out.vertices[i] = position + rotation * Vector3::Scale(vertices[i], scale);
        out.tangents[i] = (rotation * Vector3::Scale(tangents[i], scale)).normalized();
        out.normals[i] = (rotation * normals[i]).normalized();
    }
    out.isClosed = isClosed;
    out.space = space;
    out.up = (rotation * up).normalized();
    // Scale changes the lengths, and an uneven scale changes the times as well, so both are
    // measured again from the new vertices.
    out.MeasureLengths();
}

}  // namespace platform
