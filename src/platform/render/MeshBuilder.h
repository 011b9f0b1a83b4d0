#pragma once
// Builds flat-shaded low-poly geometry on the CPU for the procedural models: boxes,
// cylinders, cones, spheres, discs, each with a colour, a paint (which tint applies) and a
// bone. Coordinates are the engine's (left-handed, Y up); faces point away from the shape's
// centre whatever order the corners come in.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/render/GpuMesh.h"

namespace platform::render {

// Which of the instance's colours multiply a part: none (its own colour), the tint, the
// secondary tint, or the texture (the runner's body texture, the flag on the podium).
struct Paint {
    uint8_t tint = 0, tint2 = 0, texture = 0;
    static Paint None() { return {}; }
    static Paint Tint() { return {255, 0, 0}; }
    static Paint Tint2() { return {0, 255, 0}; }
    static Paint Texture() { return {0, 0, 255}; }
    static Paint TintAndTexture() { return {255, 0, 255}; }
};

class MeshBuilder {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // Applied to every shape added from now on (a local frame for a part).
    Vector3 offset{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    Color color = Color::white();
    Paint paint{};
    int bone = 0;
    Vector3 uvScale{1, 1, 1};  // x, y: multiply the shape's own uv

    void Reset() { offset = {}; rotation = {}; scale = {1, 1, 1}; }
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Vector3 uva = {}, Vector3 uvb = {}, Vector3 uvc = {});
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward);
    // An axis-aligned box centred at `center` with full extents `size`.
    void Box(Vector3 center, Vector3 size);
    // A box from `from` to `to` (a limb), `width` thick, square section.
    void Beam(Vector3 from, Vector3 to, float width, float depth = -1.0f);
    // A prism around Y: bottom at y0, top at y1, radii r0 and r1 (a cone when one is 0).
    void Cylinder(Vector3 base, float height, float radiusBottom, float radiusTop, int sides, bool caps = true);
    // An octahedron-based low-poly ball (subdivision 0, 1 or 2), radii per axis.
    void Sphere(Vector3 center, Vector3 radii, int subdivisions = 1);
    // A flat disc facing up (y), `sides` segments, uv mapped 0..1 over it.
    void Disc(Vector3 center, float radius, int sides);
    // A flat quad facing up with uv 0..1 (labels, flags, shadows).
    void FlatQuad(Vector3 center, float width, float depth);
    // A quad standing up, facing -Z (towards a viewer in front of it), uv 0..1.
    void Panel(Vector3 center, float width, float height);

    void Append(const MeshBuilder& other);
    size_t triangleCount() const { return indices.size() / 3; }

private:
    Vector3 Place(Vector3 local) const;
    Vector3 Orient(Vector3 direction) const;
};

}  // namespace platform::render
