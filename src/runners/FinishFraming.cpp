#include "runners/FinishFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Mathf.h"

namespace runners {

using platform::Vector3;

// In the camera's axes a point (x, y, z) is on screen within the band when
// -kx z <= x <= kx z and kLow z <= y <= kHigh z. Moving the camera by (a, b) across and back
// by t along its view keeps each bound linear in a, b and t, so the smallest t that lets every
// point in, and the a and b centring them, come out of the points' extremes.
Vector3 FramingPosition(std::span<const Vector3> points, platform::Quaternion rotation, const FramingView& view) {
    if (points.empty()) return Vector3::zero();
    const Vector3 right = rotation * Vector3::right(), up = rotation * Vector3::up(), forward = rotation * Vector3::forward();
    const float tanHalf = std::tan(view.fieldOfView * 0.5f * platform::Mathf::Deg2Rad);
    const float kx = tanHalf * view.aspect * (1.0f - 2.0f * view.sideMargin);
    const float kLow = tanHalf * (2.0f * view.bandBottom - 1.0f), kHigh = tanHalf * (2.0f * view.bandTop - 1.0f);
    constexpr float kBig = std::numeric_limits<float>::max();
    float lowX = -kBig, highX = kBig, lowY = -kBig, highY = kBig, nearestDepth = kBig;
    for (const Vector3& p : points) {
        const float x = Vector3::Dot(p, right), y = Vector3::Dot(p, up), z = Vector3::Dot(p, forward);
        lowX = std::max(lowX, x - kx * z);
        highX = std::min(highX, x + kx * z);
        lowY = std::max(lowY, y - kHigh * z);
        highY = std::min(highY, y - kLow * z);
        nearestDepth = std::min(nearestDepth, z);
    }
    // a lies in [lowX - kx t, highX + kx t] and b in [lowY - kHigh t, highY - kLow t].
    float t = std::max((lowX - highX) / (2.0f * kx), (lowY - highY) / (kHigh - kLow));
    t = std::max(t, view.nearest - nearestDepth);
    const float a = (lowX + highX) * 0.5f;
    const float b = ((lowY - kHigh * t) + (highY - kLow * t)) * 0.5f;
    return right * a + up * b - forward * t;
}

Vector3 ScreenPoint(Vector3 point, Vector3 camera, platform::Quaternion rotation, const FramingView& view) {
    const Vector3 d = point - camera;
    const float x = Vector3::Dot(d, rotation * Vector3::right()), y = Vector3::Dot(d, rotation * Vector3::up());
    const float z = Vector3::Dot(d, rotation * Vector3::forward());
    const float tanHalf = std::tan(view.fieldOfView * 0.5f * platform::Mathf::Deg2Rad);
    if (z <= 0.0f) return {0.5f, 0.5f, z};
    return {0.5f + 0.5f * x / (z * tanHalf * view.aspect), 0.5f + 0.5f * y / (z * tanHalf), z};
}

}  // namespace runners
