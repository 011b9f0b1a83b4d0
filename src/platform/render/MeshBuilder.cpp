/*
 * Builds flat-shaded triangle meshes in memory out of simple shapes. The shape methods work in
 * local coordinates and end in Triangle, which applies the builder's scale, rotation and offset,
 * corrects the winding and writes the vertices. Colour, paint, bone and uvScale are read at that
 * moment, so they must be set before a shape is added and do not affect earlier ones. Append is
 * the exception: it copies finished vertices as they are.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>

namespace platform::render {
namespace {

// Clamps to 0..1, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128.
uint8_t Byte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

constexpr float kPi = 3.14159265358979f;

}  // namespace

Vector3 MeshBuilder::Place(Vector3 local) const {
    return offset + rotation * Vector3::Scale(local, scale);
}

// Divides by the scale because normals stretch inversely to positions: with scale {2, 1, 1},
// direction {1, 1, 0} becomes {0.5, 1, 0} before rotation. No component of the scale may be zero.
// The result is not unit length; Triangle uses only the sign of its dot product.
Vector3 MeshBuilder::Orient(Vector3 direction) const {
    Vector3 d{direction.x / scale.x, direction.y / scale.y, direction.z / scale.z};
    return rotation * d;
}

// `outward` only has to point roughly away from the shape, as it chooses the winding and not the
// normal. Callers can thus pass corners in either order.
void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Vector3 uva, Vector3 uvb, Vector3 uvc) {
    Vector3 wa = Place(a), wb = Place(b), wc = Place(c);
    Vector3 n = Vector3::Cross(wb - wa, wc - wa);
    // Drops triangles with almost no area, whose normal could not be computed reliably. The test
    // runs after scaling, so very small shapes can lose faces.
    if (n.sqrMagnitude() < 1e-14f) return;
    // Front faces have Cross(b - a, c - a) pointing out of the shape.
    if (Vector3::Dot(n, Orient(outward)) < 0.0f) {
        // The uvs swap along with the corners, so the texture stays in place when the winding is
        // reversed.
        std::swap(wb, wc);
        std::swap(uvb, uvc);
        n = -n;
    }
    n = n.normalized();
    // Each triangle gets three vertices of its own, since a shared vertex could not hold a
    // different flat normal per face.
    uint32_t base = static_cast<uint32_t>(vertices.size());
    const Vector3* ps[3] = {&wa, &wb, &wc};
    const Vector3* uvs[3] = {&uva, &uvb, &uvc};
    for (int i = 0; i < 3; ++i) {
        Vertex v{};
        v.px = ps[i]->x; v.py = ps[i]->y; v.pz = ps[i]->z;
        v.nx = n.x; v.ny = n.y; v.nz = n.z;
        v.u = uvs[i]->x * uvScale.x; v.v = uvs[i]->y * uvScale.y;
        v.r = Byte(color.r); v.g = Byte(color.g); v.b = Byte(color.b); v.a = Byte(color.a);
        v.tint = paint.tint; v.tint2 = paint.tint2; v.texture = paint.texture;
        v.bone = static_cast<uint8_t>(bone);
        vertices.push_back(v);
        indices.push_back(base + static_cast<uint32_t>(i));
    }
}

// Corners must follow the outline, as the quad is split along the diagonal from a to c.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    Triangle(a, b, c, outward, {0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    Triangle(a, c, d, outward, {0, 0, 0}, {1, 1, 0}, {0, 1, 0});
}

void MeshBuilder::Box(Vector3 center, Vector3 size) {
    Vector3 h = size * 0.5f;
    Vector3 c[8];
    // The bits of i choose the corner's signs: 1 for +x, 2 for +y, 4 for +z. Corner 5 is therefore
    // +x, -y, +z, and the +x face below uses 1, 5, 7 and 3, which all have bit 1 set.
    for (int i = 0; i < 8; ++i)
        c[i] = center + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    auto face = [&](int a, int b, int cc, int d, Vector3 n) {
        // uv from the face's own two axes so textures wrap around the box
        Vector3 pa = c[a], pb = c[b], pc = c[cc], pd = c[d];
        Triangle(pa, pb, pc, n, {0, 0, 0}, {1, 0, 0}, {1, 1, 0});
        Triangle(pa, pc, pd, n, {0, 0, 0}, {1, 1, 0}, {0, 1, 0});
    };
    face(0, 4, 6, 2, {-1, 0, 0});
    face(1, 5, 7, 3, {1, 0, 0});
    face(0, 1, 5, 4, {0, -1, 0});
    face(2, 3, 7, 6, {0, 1, 0});
    face(0, 1, 3, 2, {0, 0, -1});
    face(4, 5, 7, 6, {0, 0, 1});
}

// Draws a box whose y axis is turned to run from `from` to `to`, by changing the builder's
// transform for a moment. A negative depth means the same as the width, and a beam of almost no
// length adds nothing.
void MeshBuilder::Beam(Vector3 from, Vector3 to, float width, float depth) {
    if (depth < 0) depth = width;
    Vector3 axis = to - from;
    float length = axis.magnitude();
    if (length < 1e-5f) return;
    Quaternion saved = rotation;
    Vector3 savedOffset = offset, savedScale = scale;
    Vector3 worldFrom = Place(from);
    Quaternion along = Quaternion::FromToRotation(Vector3::up(), axis / length);
    // The beam lives in the builder's frame: compose with the current rotation.
    Vector3 mid = (from + to) * 0.5f;
    // Must come before rotation and scale change, because Place reads both.
    offset = Place(mid);
    rotation = saved * along;
    // The saved scale goes into the box size instead, x to width, y to length and z to depth;
    // leaving it here would apply it twice.
    scale = {1, 1, 1};
    (void)worldFrom;
    Vector3 s = Vector3::Scale({width, length, depth}, savedScale);
    Box({0, 0, 0}, s);
    rotation = saved;
    offset = savedOffset;
    scale = savedScale;
}

// Stands upright on `base`, with radius r0 at the bottom and r1 at the top; a radius of 0 gives a
// cone. Needs at least 3 sides: with 2, d0 and d1 cancel out and leave no outward direction.
void MeshBuilder::Cylinder(Vector3 base, float height, float r0, float r1, int sides, bool caps) {
    Vector3 centre = base + Vector3{0, height * 0.5f, 0};
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vector3 b0 = base + d0 * r0, b1 = base + d1 * r0;
        Vector3 t0 = base + Vector3{0, height, 0} + d0 * r1, t1 = base + Vector3{0, height, 0} + d1 * r1;
        // Horizontal even on a slanted side, which is enough to tell outside from inside.
        Vector3 out = (d0 + d1).normalized();
        // u runs once around: with 6 sides the last one spans 5/6 to 1. The seam needs no special
        // care because sides share no vertices.
        float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
        if (r0 > 1e-5f) Triangle(b0, b1, t1, out, {u0, 0, 0}, {u1, 0, 0}, {u1, 1, 0});
        if (r1 > 1e-5f) Triangle(b0, t1, t0, out, {u0, 0, 0}, {u1, 1, 0}, {u0, 1, 0});
        else Triangle(b0, t1, t0, out, {u0, 0, 0}, {u1, 1, 0}, {u0, 1, 0});
        if (caps) {
            // Caps are fans around the centre, one triangle per side, and a radius near 0 needs
            // none.
            if (r0 > 1e-5f) Triangle(base, b0, b1, {0, -1, 0});
            if (r1 > 1e-5f) Triangle(base + Vector3{0, height, 0}, t0, t1, {0, 1, 0});
        }
    }
    (void)centre;
}

void MeshBuilder::Sphere(Vector3 center, Vector3 radii, int subdivisions) {
    // Octahedron faces, each split into (2^n)^2 small triangles on the unit sphere.
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 3, 4}, {4, 3, 1}, {1, 3, 5}, {5, 3, 0}};
    // With subdivisions = 3, n is 8, which gives 64 triangles per face and 512 in all. Each
    // further level multiplies that by four.
    int n = 1 << subdivisions;
    auto onSphere = [&](Vector3 p) {
        Vector3 u = p.normalized();
        return center + Vector3{u.x * radii.x, u.y * radii.y, u.z * radii.z};
    };
    for (auto& f : faces) {
        Vector3 A = axes[f[0]], B = axes[f[1]], C = axes[f[2]];
        auto at = [&](int i, int j) {  // i along A->B, j along A->C
            return A + (B - A) * (static_cast<float>(i) / n) + (C - A) * (static_cast<float>(j) / n);
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n - i; ++j) {
                Vector3 p0 = onSphere(at(i, j)), p1 = onSphere(at(i + 1, j)), p2 = onSphere(at(i, j + 1));
                // The centroid relative to the centre serves as the outward direction.
                Triangle(p0, p1, p2, (p0 + p1 + p2) * (1.0f / 3.0f) - center);
                // Fills the gap between neighbouring triangles of a row; the last cell has none,
                // since p3 would lie beyond the edge from B to C. For n = 2 that makes 3 + 1 = 4
                // triangles.
                if (j < n - i - 1) {
                    Vector3 p3 = onSphere(at(i + 1, j + 1));
                    Triangle(p1, p3, p2, (p1 + p3 + p2) * (1.0f / 3.0f) - center);
                }
            }
    }
}

// Lies flat and faces +y. The uvs trace a circle of radius 0.5 around {0.5, 0.5}, so the disc
// shows the texture's inscribed circle.
void MeshBuilder::Disc(Vector3 center, float radius, int sides) {
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        Vector3 p0 = center + Vector3{std::cos(a0), 0, std::sin(a0)} * radius;
        Vector3 p1 = center + Vector3{std::cos(a1), 0, std::sin(a1)} * radius;
        Triangle(center, p0, p1, {0, 1, 0}, {0.5f, 0.5f, 0},
                 {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0), 0},
                 {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1), 0});
    }
}

// Centred on c, with w along x and d along z, facing +y. The corners as listed wind towards -y, so
// Triangle swaps them.
void MeshBuilder::FlatQuad(Vector3 c, float w, float d) {
    Vector3 a = c + Vector3{-w / 2, 0, -d / 2}, b = c + Vector3{w / 2, 0, -d / 2};
    Vector3 e = c + Vector3{w / 2, 0, d / 2}, f = c + Vector3{-w / 2, 0, d / 2};
    Triangle(a, b, e, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    Triangle(a, e, f, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0});
}

// The upright counterpart of FlatQuad, with w along x and h along y. It faces -z, so seen from the
// front with +y up, u grows to the right only where +x points right.
void MeshBuilder::Panel(Vector3 c, float w, float h) {
    Vector3 a = c + Vector3{-w / 2, -h / 2, 0}, b = c + Vector3{w / 2, -h / 2, 0};
    Vector3 e = c + Vector3{w / 2, h / 2, 0}, f = c + Vector3{-w / 2, h / 2, 0};
    Triangle(a, b, e, {0, 0, -1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    Triangle(a, e, f, {0, 0, -1}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0});
}

// The other builder's transform is already in its vertices, and this builder's is not applied.
// Indices shift by the existing vertex count: with 24 vertices here, index 5 becomes 29. `other`
// must be a different builder, as the loops grow the arrays they would be reading.
void MeshBuilder::Append(const MeshBuilder& other) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace platform::render
