/*
 * Rasterises shapes into a texture the caller owns, which must outlive the painter. Fill, Rect and
 * the band methods overwrite pixels directly. The other shapes reduce to a bounding box and an
 * inside test given to Shape, which counts sub-samples per pixel and passes the coverage to Blend.
 * Nothing is buffered, so later calls paint over earlier ones.
 */
#include "platform/services/Painter.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr float pi = 3.14159265358979f;

uint8_t Lerp8(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}

// Projects p onto the segment and clamps to its ends, which is what gives Line its round caps. For
// a = (0,0), b = (10,0), p = (13,4), t is 1.3, clamped to 1, and the distance is 5. When both ends
// coincide, t stays 0 and the distance is to that one point.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = Vector2::Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(Vector2::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

// Even-odd test: each edge crossed by a ray going towards +x flips the result, so a region
// enclosed twice counts as outside. Starting j at the last point closes the outline.
bool InsidePolygon(const std::vector<Vector2>& pts, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vector2 &a = pts[i], &b = pts[j];
        // Comparing both ends with the same strict '>' counts a shared corner once, and skips
        // horizontal edges, which would divide by zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}
}  // namespace

Color32 Painter::Mix(Color32 a, Color32 b, float t) {
    // Lerp8 casts to 8 bits, so a t outside 0..1 could give a value that does not fit.
    t = std::clamp(t, 0.0f, 1.0f);
    return {Lerp8(a.r, b.r, t), Lerp8(a.g, b.g, t), Lerp8(a.b, b.b, t), Lerp8(a.a, b.a, t)};
}

void Painter::Fill(Color32 c) { std::fill(t_.pixels.begin(), t_.pixels.end(), c); }

void Painter::Rect(int x0, int y0, int x1, int y1, Color32 c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, t_.width);
    y1 = std::min(y1, t_.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) t_.SetPixel(x, y, c);
}

void Painter::HorizontalBands(const std::vector<Color32>& colors) {
    int n = static_cast<int>(colors.size());
    for (int i = 0; i < n; ++i) {
        // Each edge is computed from the full height, so neighbouring bands share it and rounding
        // leaves no gap. With height 44 and three colours the edges are 44, 30, 15 and 0, giving
        // bands of 14, 15 and 15 rows. Counting down from the height puts the first colour at the
        // top, as y points up.
        int top = t_.height - t_.height * i / n, bottom = t_.height - t_.height * (i + 1) / n;
        Rect(0, bottom, t_.width, top, colors[static_cast<size_t>(i)]);
    }
}

void Painter::VerticalBands(const std::vector<Color32>& colors) {
    int n = static_cast<int>(colors.size());
    for (int i = 0; i < n; ++i)
        Rect(t_.width * i / n, 0, t_.width * (i + 1) / n, t_.height, colors[static_cast<size_t>(i)]);
}

void Painter::Blend(int x, int y, Color32 c, float coverage) {
    if (x < 0 || y < 0 || x >= t_.width || y >= t_.height || coverage <= 0) return;
    Color32 under = t_.GetPixel(x, y);
    float a = coverage * c.a / 255.0f;
    Color32 out = Mix(under, Color32(c.r, c.g, c.b, 255), a);
    // Replaces the alpha that Mix gave: coverage fills part of what was still transparent. Alpha
    // 128 under a = 0.5 becomes 192, and an opaque pixel stays opaque.
    out.a = static_cast<uint8_t>(std::lround(std::min(255.0f, under.a + (255.0f - under.a) * a)));
    // A clear pixel still stores some colour, and mixing with it would tint the shape's soft
    // edges.
    if (under.a == 0) {  // over a clear pixel the colour is the shape's own
        out = c;
        out.a = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
    t_.SetPixel(x, y, out);
}

// The box must enclose the shape, as anything beyond it is cut off. It is widened by a pixel for
// partly covered edges and clipped to the texture. The test runs 16 times per pixel, so it should
// be cheap.
void Painter::Shape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside, Color32 c) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1), iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(t_.width, static_cast<int>(std::ceil(x1)) + 1), iy1 = std::min(t_.height, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
            // Eight of the 16 sub-samples inside give a coverage of 0.5.
            if (hits) Blend(x, y, c, hits / 16.0f);
        }
}

void Painter::Disc(float cx, float cy, float r, Color32 c) { Ellipse(cx, cy, r, r, c); }

void Painter::Ellipse(float cx, float cy, float rx, float ry, Color32 c) {
    Shape(cx - rx, cy - ry, cx + rx, cy + ry,
          [=](float x, float y) {
              float dx = (x - cx) / rx, dy = (y - cy) / ry;
              return dx * dx + dy * dy <= 1.0f;
          },
          c);
}

void Painter::Ring(float cx, float cy, float inner, float outer, Color32 c) {
    Shape(cx - outer, cy - outer, cx + outer, cy + outer,
          [=](float x, float y) {
              float d = std::hypot(x - cx, y - cy);
              return d >= inner && d <= outer;
          },
          c);
}

void Painter::Arc(float cx, float cy, float radius, float thickness, float fromDeg, float toDeg, Color32 c) {
    // The radius runs along the middle of the stroke: radius 20 with thickness 4 covers 18 to 22.
    float outer = radius + thickness / 2, inner = radius - thickness / 2;
    Vector2 ends[2] = {{cx + radius * std::cos(fromDeg * pi / 180), cy + radius * std::sin(fromDeg * pi / 180)},
                       {cx + radius * std::cos(toDeg * pi / 180), cy + radius * std::sin(toDeg * pi / 180)}};
    Shape(cx - outer, cy - outer, cx + outer, cy + outer,
          [=](float x, float y) {
              // Round caps at both ends.
              for (const Vector2& e : ends)
                  if (std::hypot(x - e.x, y - e.y) <= thickness / 2) return true;
              float d = std::hypot(x - cx, y - cy);
              if (d < inner || d > outer) return false;
              float a = std::atan2(y - cy, x - cx) * 180 / pi;
              float span = toDeg - fromDeg, rel = a - fromDeg;
              // Wraps the angle from the start into 0..360, since atan2 gives -180..180. For an
              // arc from 200 to 340, a point straight down is at -90, so rel goes from -290 to 70,
              // within the span of 140. toDeg must not be below fromDeg, or only the caps are
              // drawn.
              rel -= 360.0f * std::floor(rel / 360.0f);
              return rel <= span;
          },
          c);
}

void Painter::Line(Vector2 a, Vector2 b, float width, Color32 c) {
    float r = width / 2;
    Shape(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
          [=](float x, float y) { return SegmentDistance({x, y}, a, b) <= r; }, c);
}

void Painter::Polygon(const std::vector<Vector2>& points, Color32 c) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Vector2& p : points) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    Shape(x0, y0, x1, y1, [&](float x, float y) { return InsidePolygon(points, x, y); }, c);
}

void Painter::Star(float cx, float cy, float outer, float inner, int points, float rotationDeg, Color32 c) {
    std::vector<Vector2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        // Tips and notches alternate in equal steps from straight up: five points give ten
        // corners, 36 degrees apart.
        float a = (90.0f + rotationDeg) * pi / 180 + i * pi / points;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    Polygon(pts, c);
}

void Painter::RoundedRect(float x0, float y0, float x1, float y1, float radius, Color32 c) {
    Shape(x0, y0, x1, y1,
          [=](float x, float y) {
              if (x < x0 || x > x1 || y < y0 || y > y1) return false;
              // qx and qy measure how far the point lies beyond the rectangle inset by the radius,
              // and are 0 within it, so only corners are rounded. In a 100 x 100 box with radius
              // 10, (3,50) gives 7 and 0 and is inside; (1,1) gives 9 and 9, and 162 > 100 puts it
              // outside.
              float qx = std::max({x0 + radius - x, 0.0f, x - (x1 - radius)});
              float qy = std::max({y0 + radius - y, 0.0f, y - (y1 - radius)});
              return qx * qx + qy * qy <= radius * radius;
          },
          c);
}

void Painter::Heart(float cx, float cy, float size, Color32 c) {
    // The classic implicit heart curve, scaled to `size` across.
    float s = size / 2.4f;
    Shape(cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2,
          [=](float x, float y) {
              // The offset moves the heart down in its box: the tip is at v = -1, but the lobes
              // rise above 1, so a centred curve would come too close to the top edge.
              float u = (x - cx) / s, v = (y - cy) / s + 0.15f;
              float a = u * u + v * v - 1;
              return a * a * a - u * u * v * v * v <= 0;
          },
          c);
}

}  // namespace platform
