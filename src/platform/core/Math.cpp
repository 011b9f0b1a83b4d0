/*
 * Implements the vector, rotation and colour operations that need square roots, trigonometry or
 * glm. Quaternions cross into glm through ToGlm and FromGlm, and the clamped interpolations limit
 * t and then share the unclamped forms. Degenerate input such as a zero axis mostly gets an
 * explicit fallback, and cosines are clamped before acos so that rounding cannot produce NaN.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Color.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform {
namespace {

// The glm constructor takes w first, while Quaternion stores it last.
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative angle such as -0.00001 would otherwise come out just under 360; it becomes
    // 0.
    if (r >= 360.0f - 1e-4f) r = 0.0f;  // keep exact results in [0, 360)
    return r;
}

}  // namespace

Vector3 Vector3::normalized() const {
    float m = magnitude();
    // Lengths up to 1e-5 give the zero vector, which AngleAxis and LookRotation test for to detect
    // a missing direction.
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : zero();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    // A vector of almost no length has no direction to turn, so blend in a straight line.
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 da = a / la, db = b / lb;
    float d = std::clamp(Dot(da, db), -1.0f, 1.0f);
    float theta = std::acos(d);
    Vector3 dir;
    // Nearly parallel directions make sin(theta) vanish as a divisor below; a straight blend is
    // accurate here.
    if (theta < 1e-4f) {
        dir = LerpUnclamped(da, db, t).normalized();
    } else {
        if (theta > Mathf::PI - 1e-4f) {
            // Opposite directions: rotate through any axis perpendicular to a.
            Vector3 axis = Cross(da, Vector3::up());
            // When a itself points along up, the first cross product vanishes, so cross with right
            // instead.
            if (axis.sqrMagnitude() < 1e-6f) axis = Cross(da, Vector3::right());
            axis = axis.normalized();
            return Quaternion::AngleAxis(theta * t * Mathf::Rad2Deg, axis) * da * Mathf::LerpUnclamped(la, lb, t);
        }
        float s = std::sin(theta);
        // At 90 degrees and t = 0.5 both weights are sin 45 / sin 90, about 0.707, which keeps the
        // result at unit length. The magnitude is blended separately.
        dir = da * (std::sin((1.0f - t) * theta) / s) + db * (std::sin(t * theta) / s);
    }
    return dir * Mathf::LerpUnclamped(la, lb, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // Returning the target itself avoids overshoot and a division by zero.
    if (m <= maxDistanceDelta || m < 1e-9f) return target;
    return current + d / m * maxDistanceDelta;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 normal) {
    float sq = normal.sqrMagnitude();
    if (sq < 1e-12f) return v;
    // Dividing by the squared length lets the normal have any length.
    return v - normal * (Dot(v, normal) / sq);
}

float Vector3::Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() < 1e-12f) return identity();
    // A quaternion holds half the angle: 90 degrees about up gives y = sin 45 and w = cos 45.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    glm::mat3 m = glm::mat3_cast(ToGlm(normalized()));
    // glm is column-major: m[col][row]. R = Ry * Rx * Rz, so R(1,2) = -sin x.
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near 90 degrees of x, the y and z turns share one axis and cannot be told apart. The other
    // branch sets z to 0 and gives the whole turn to y.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(at(0, 2), at(2, 2));
        ez = std::atan2(at(1, 0), at(1, 1));
    } else {
        ez = 0.0f;
        ey = std::atan2(-at(2, 0), at(0, 0));
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    glm::vec3 r = ToGlm(*this) * glm::vec3(v.x, v.y, v.z);
    return {r.x, r.y, r.z};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Forward parallel to up: pick any right that is perpendicular.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::forward(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    // The columns are the images of the x, y and z axes, so r, u and f must be in that order.
    glm::mat3 m(glm::vec3(r.x, r.y, r.z), glm::vec3(u.x, u.y, u.z), glm::vec3(f.x, f.y, f.z));
    return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    // Both vectors need a non-zero length, and glm::rotation expects unit input.
    glm::vec3 a = glm::normalize(glm::vec3(from.x, from.y, from.z));
    glm::vec3 b = glm::normalize(glm::vec3(to.x, to.y, to.z));
    return FromGlm(glm::rotation(a, b));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    return FromGlm(glm::normalize(glm::slerp(ToGlm(a), ToGlm(b), t)));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping b makes the blend take the shorter way.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    // Differences below about 0.16 degrees read as 0, so RotateTowards then returns its target
    // directly.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle < 1e-5f) return to;
    // A 90 degree gap with a limit of 30 gives t = 1/3; the cap at 1 prevents overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Color32 Color32::From(Color c) {
    // Rounds to nearest, so 0.5 becomes 127.5 and then 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

}  // namespace platform
