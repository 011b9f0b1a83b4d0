// Scenery: the crowd, sea life, birds, islands, palms, rocks, buoys and the lighthouse.
#include <cmath>

#include "content/GameModels.h"

namespace content {

using namespace platform;
using namespace platform::render;
namespace {
constexpr float kPi = 3.14159265358979f;

// A small deterministic hash so shape variants look different but always the same.
float Hash(int a, int b) {
    // Unsigned arithmetic wraps, so negative inputs and large products are well defined. The low
    // 16 bits divided by 65535 give a result from 0 to 1, both ends included.
    unsigned h = static_cast<unsigned>(a) * 374761393u + static_cast<unsigned>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

// A lumpy ball: a sphere whose vertices are pushed in and out by a hash of their direction.
void Lumpy(MeshBuilder& b, Vector3 center, Vector3 radii, int seed, float lumpiness) {
    // Remembers where the new sphere starts, so that the two loops below leave the parts already
    // in the mesh alone.
    size_t first = b.vertices.size();
    b.Sphere(center, radii, 1);
    for (size_t i = first; i < b.vertices.size(); ++i) {
        Vertex& v = b.vertices[i];
        Vector3 d{v.px - center.x, v.py - center.y, v.pz - center.z};
        // The direction is rounded to quarters of each radius, roughly -4 to 4 per axis. Triangles
        // keep their own copies of a shared corner, and the rounding gives those copies the same
        // key, so they move together and the surface doesn't crack. No radius may be zero.
        int kx = static_cast<int>(std::lround(d.x / radii.x * 4)), ky = static_cast<int>(std::lround(d.y / radii.y * 4)),
            kz = static_cast<int>(std::lround(d.z / radii.z * 4));
        // The factor stays within half the lumpiness of 1: with 0.18 it runs from 0.91 to 1.09. It
        // scales the offset from the centre, so a vertex slides along its own ray.
        float f = 1.0f + (Hash(kx * 31 + ky * 7 + kz, seed) - 0.5f) * lumpiness;
        v.px = center.x + d.x * f;
        v.py = center.y + d.y * f;
        v.pz = center.z + d.z * f;
    }
    // flat shading again after the push
    for (size_t i = first; i + 2 < b.vertices.size(); i += 3) {
        // Three vertices in a row form one triangle. The push tilted it, so its normal is worked
        // out again from two edges and given to all three corners; the order of the corners
        // decides which way it points.
        Vertex &a = b.vertices[i], &c1 = b.vertices[i + 1], &c2 = b.vertices[i + 2];
        Vector3 n = Vector3::Cross(Vector3{c1.px - a.px, c1.py - a.py, c1.pz - a.pz},
                                   Vector3{c2.px - a.px, c2.py - a.py, c2.pz - a.pz}).normalized();
        for (Vertex* v : {&a, &c1, &c2}) { v->nx = n.x; v->ny = n.y; v->nz = n.z; }
    }
}

}  // namespace

void BuildSpectator(MeshBuilder& b, int variant, Model& model) {
    // a stocky fan, arms (bone 1) pumping; outfits by variant, the tint multiplies the shirt
    model.animMode = 1.0f;
    model.animFrequency = 7.0f;
    const Color shirts[] = {Color::Hex(0xe84a5f), Color::Hex(0x2a9df4), Color::Hex(0xffd23f), Color::Hex(0x3ddc84),
                            Color::Hex(0xff8c42), Color::Hex(0x9b5de5), Color::Hex(0xf2f2f2), Color::Hex(0x00c2c7)};
    const Color skins[] = {Color::Hex(0xf2c39b), Color::Hex(0xc68e63), Color::Hex(0x8d5a3b), Color::Hex(0xe6b088)};
    const Color pants[] = {Color::Hex(0x2d3a5a), Color::Hex(0x444444), Color::Hex(0x6b4a2f), Color::Hex(0x1f5f8b)};
    // The variant must not be negative, as it picks the array entries. Halving it for the trousers
    // keeps them out of step with the skin: variants 1 and 5 share skin 1 but wear trousers 0 and
    // 2.
    Color shirt = shirts[variant % 8], skin = skins[variant % 4], pant = pants[(variant / 2) % 4];
    b.bone = 0;
    b.color = pant;
    b.paint = Paint::None();
    b.Box({-0.12f, 0.4f, 0}, {0.18f, 0.8f, 0.2f});
    b.Box({0.12f, 0.4f, 0}, {0.18f, 0.8f, 0.2f});
    b.color = shirt;
    b.paint = Paint::Tint();
    b.Box({0, 1.1f, 0}, {0.5f, 0.62f, 0.3f});
    b.color = skin;
    b.paint = Paint::None();
    // crowds are many: few triangles each
    b.Sphere({0, 1.62f, 0}, {0.19f, 0.21f, 0.19f}, 0);
    // Variants 0, 3 and 6 wear a cap, 1, 4 and 7 have hair, and 2 and 5 have neither. The cap
    // takes the shirt colour three places on, so it differs from the shirt: variant 6 gets entry
    // 1. The head's paint still holds here, so the tint leaves both alone.
    if (variant % 3 == 0) {  // a cap
        b.color = shirts[(variant + 3) % 8];
        b.Box({0, 1.78f, 0}, {0.3f, 0.1f, 0.3f});
        b.Box({0, 1.75f, -0.2f}, {0.26f, 0.03f, 0.16f});
    } else if (variant % 3 == 1) {  // hair
        b.color = Color::Hex(0x3b2a1e);
        b.Sphere({0, 1.72f, 0.03f}, {0.2f, 0.12f, 0.2f}, 0);
    }
    // arms up, hands open: bone 1 so the vertex animation pumps them
    b.bone = 1;
    b.color = shirt;
    b.paint = Paint::Tint();
    b.Beam({-0.3f, 1.35f, 0}, {-0.42f, 1.85f, -0.05f}, 0.12f);
    b.Beam({0.3f, 1.35f, 0}, {0.42f, 1.85f, -0.05f}, 0.12f);
    // Back to the body's bone, so that a part added after the arms doesn't pump with them.
    b.bone = 0;
}

void BuildDolphin(MeshBuilder& b, int, Model&) {
    b.color = Color::Hex(0x6d8aa8);
    b.paint = Paint::Tint();
    // The body lies along Z with its nose towards +Z and is centred on the origin, so it reaches
    // 0.5 below y 0.
    b.Sphere({0, 0, 0}, {0.45f, 0.5f, 1.5f}, 2);
    b.Sphere({0, -0.05f, 1.55f}, {0.13f, 0.13f, 0.35f}, 1);  // beak
    b.color = Color::Hex(0xdfe8ef);
    b.paint = Paint::None();
    // Narrower than the body and shifted down, so it shows only underneath: it reaches y -0.5 at z
    // 0.3, where the body has already curved up to about -0.49.
    b.Sphere({0, -0.22f, 0.3f}, {0.36f, 0.28f, 1.1f}, 1);  // pale belly
    b.color = Color::Hex(0x5a7896);
    b.paint = Paint::Tint();
    // The fins have no thickness, so each triangle is added twice with opposite normals. Change
    // both copies together.
    b.Triangle({0, 0.4f, 0.1f}, {0, 0.95f, -0.45f}, {0, 0.42f, -0.6f}, {1, 0, 0});   // dorsal fin, both sides
    b.Triangle({0, 0.4f, 0.1f}, {0, 0.95f, -0.45f}, {0, 0.42f, -0.6f}, {-1, 0, 0});
    // The sign mirrors the parts to left and right: first the side fins, then the two halves of
    // the tail.
    for (int s = -1; s <= 1; s += 2) {
        b.Triangle({0.3f * s, -0.2f, 0.5f}, {0.8f * s, -0.45f, 0.05f}, {0.3f * s, -0.25f, 0.0f}, {0, -1, 0});
        b.Triangle({0.3f * s, -0.2f, 0.5f}, {0.8f * s, -0.45f, 0.05f}, {0.3f * s, -0.25f, 0.0f}, {0, 1, 0});
        b.Triangle({0, 0, -1.45f}, {0.6f * s, 0.05f, -1.95f}, {0.15f * s, 0, -1.75f}, {0, 1, 0});
        b.Triangle({0, 0, -1.45f}, {0.6f * s, 0.05f, -1.95f}, {0.15f * s, 0, -1.75f}, {0, -1, 0});
    }
    b.color = Color::Hex(0x111111);
    b.paint = Paint::None();
    for (int s = -1; s <= 1; s += 2) b.Box({0.3f * s, 0.08f, 1.05f}, {0.05f, 0.06f, 0.06f});
}

void BuildGull(MeshBuilder& b, int, Model& model) {
    model.animMode = 2.0f;
    model.animFrequency = 9.0f;
    b.bone = 0;
    b.color = Color::Hex(0xf4f6f8);
    b.paint = Paint::Tint();
    b.Sphere({0, 0, 0}, {0.16f, 0.16f, 0.45f}, 1);
    b.Sphere({0, 0.08f, 0.42f}, {0.11f, 0.11f, 0.13f}, 1);
    b.color = Color::Hex(0xffb020);
    b.paint = Paint::None();
    b.Cylinder({0, 0.06f, 0.52f}, 0.01f, 0.04f, 0.04f, 4, false);
    b.rotation = Quaternion::Euler(90, 0, 0);
    b.Cylinder({0, 0, 0}, 0.16f, 0.04f, 0.0f, 4, false);
    b.rotation = {};
    // The cone is built along +Y from the origin; the turn lays it along +Z and the offset carries
    // it to the head. It runs from z 0.52 to 0.68, starting just inside the head, whose front is
    // at 0.55.
    b.offset = {0, 0.06f, 0.52f};
    b.rotation = Quaternion::Euler(90, 0, 0);
    b.Cylinder({0, 0, 0}, 0.16f, 0.04f, 0.0f, 4, false);
    // The wing corners below are given in the model's own axes, so the beak's turn and offset have
    // to be gone by then.
    b.Reset();
    b.bone = 1;
    for (int s = -1; s <= 1; s += 2) {
        b.color = Color::Hex(0xe8ecf0);
        b.paint = Paint::Tint();
        // The roots sit at x 0.1, inside the body's 0.16 radius, so the joint stays hidden.
        Vector3 root0{0.1f * s, 0.05f, 0.18f}, root1{0.1f * s, 0.05f, -0.15f};
        Vector3 mid0{0.6f * s, 0.12f, 0.12f}, mid1{0.6f * s, 0.12f, -0.12f};
        b.Quad(root0, mid0, mid1, root1, {0, 1, 0});
        b.Quad(root0, mid0, mid1, root1, {0, -1, 0});
        b.color = Color::Hex(0x3a3f48);
        b.paint = Paint::None();
        Vector3 tip{1.05f * s, 0.05f, -0.08f};
        b.Triangle(mid0, tip, mid1, {0, 1, 0});
        b.Triangle(mid0, tip, mid1, {0, -1, 0});
    }
    b.bone = 0;
}

void BuildIsland(MeshBuilder& b, int variant, Model&) {
    // A unit island the track scales to size: a sandy mound of radius 1 whose top stands 0.4
    // above the water line (where palms are planted) and whose base sinks below it.
    b.color = Color::Hex(0xe9d39a);
    b.paint = Paint::Tint();
    Lumpy(b, {0, -0.3f, 0}, {1.0f, 0.68f, 0.9f}, variant * 17 + 3, 0.18f);
    b.color = Color::Hex(0x6cc24a);
    b.paint = Paint::None();
    // Before the lumps, the grass tops out at 0.12 + 0.27 = 0.39, just above the sand's -0.3 +
    // 0.68 = 0.38. Moving either shifts the ground that the palms stand on. The seeds differ
    // between the lumps, 3, 9 and 5 for variant 0, so they don't share a shape.
    Lumpy(b, {0.05f, 0.12f, 0}, {0.58f, 0.27f, 0.5f}, variant * 23 + 9, 0.25f);
    b.color = Color::Hex(0x8a8f98);
    Lumpy(b, {-0.6f, 0.0f, 0.35f}, {0.12f, 0.14f, 0.1f}, variant + 5, 0.4f);
}

void BuildPalm(MeshBuilder& b, int variant, Model& model) {
    model.animMode = 3.0f;
    model.animFrequency = 1.3f;
    // Variants 0, 1 and 2 stand 6, 7.2 and 8.4 high, and the taller ones lean more.
    float height = 6.0f + variant * 1.2f;
    const int segments = 6;
    Vector3 p{0, 0, 0};
    float lean = 0.14f + variant * 0.05f;
    for (int i = 0; i < segments; ++i) {
        float t = static_cast<float>(i) / segments;
        // The lean grows with the square of t, so the trunk leaves the ground upright and bends
        // more towards the top. For variant 0 the last segment has t = 5/6 and ends at x 0.58, y
        // 6.
        Vector3 q{lean * height * t * t, height * (i + 1) / segments, 0};
        b.color = (i & 1) ? Color::Hex(0x9a7148) : Color::Hex(0x86603b);
        b.paint = Paint::None();
        // The extra 0.05 runs each segment into the next, which covers the gap a bend would open.
        // After the loop p is the top of the trunk, where the fronds and balls are attached.
        b.Beam(p, q + Vector3{0, 0.05f, 0}, 0.38f - t * 0.12f);
        p = q;
    }
    // fronds fanning out from the top, drooping towards their tips
    const int fronds = 7;
    for (int i = 0; i < fronds; ++i) {
        // Adding the variant, in radians, turns the whole crown so that the palms don't match.
        float a = 2 * kPi * i / fronds + variant;
        Vector3 dir{std::cos(a), 0, std::sin(a)}, side{-dir.z, 0, dir.x};
        // A frond is two triangles sharing their widest edge, 1.1 across: it rises 0.5 at 1.8 out,
        // then falls to 0.7 below the trunk's top at 3.4 out. Both are doubled to have an upper
        // and a lower side.
        Vector3 mid = p + dir * 1.8f + Vector3{0, 0.5f, 0};
        Vector3 tip = p + dir * 3.4f + Vector3{0, -0.7f, 0};
        b.color = (i & 1) ? Color::Hex(0x3f9e3a) : Color::Hex(0x4fb548);
        b.paint = Paint::Tint();
        b.Triangle(p, mid + side * 0.55f, mid - side * 0.55f, {0, 1, 0});
        b.Triangle(p, mid + side * 0.55f, mid - side * 0.55f, {0, -1, 0});
        b.Triangle(mid + side * 0.55f, tip, mid - side * 0.55f, {0, 1, 0});
        b.Triangle(mid + side * 0.55f, tip, mid - side * 0.55f, {0, -1, 0});
    }
    b.color = Color::Hex(0x6b4a2f);
    b.paint = Paint::None();
    // Steps of 2.1 radians are close to a third of a circle, which spaces the three balls evenly
    // around the trunk.
    for (int i = 0; i < 3; ++i) b.Sphere(p + Vector3{std::cos(i * 2.1f) * 0.25f, -0.25f, std::sin(i * 2.1f) * 0.25f}, {0.2f, 0.2f, 0.2f}, 0);
}

void BuildRock(MeshBuilder& b, int variant, Model&) {
    // about a metre and a half across at scale 1, sitting on its base
    b.color = Color::Hex(0x8b9099);
    b.paint = Paint::Tint();
    // The centre is lower than the vertical radius, so the bottom goes below y 0 and no gap shows
    // on uneven ground. Higher variants are wider, and odd ones are 0.15 taller in radius.
    Lumpy(b, {0, 0.35f, 0}, {0.75f + variant * 0.08f, 0.6f + (variant & 1) * 0.15f, 0.65f}, variant * 11 + 1, 0.45f);
    // Variants 2 and 3 get a smaller second lump against the side.
    if (variant & 2) Lumpy(b, {0.6f, 0.15f, 0.3f}, {0.35f, 0.3f, 0.3f}, variant * 5 + 2, 0.4f);
}

void BuildWaterRock(MeshBuilder& b, int variant, Model&) {
    // A unit pillar of rock (the track scales it to its collider: base at 0, top at 1) standing
    // out of the sea; the foam gathers where it breaks the surface.
    b.color = Color::Hex(0x6e7580);
    b.paint = Paint::Tint();
    Lumpy(b, {0, 0.45f, 0}, {0.55f, 0.6f, 0.55f}, variant * 13 + 7, 0.35f);
    // Before the lumps, this shoulder and the main body both end at y 1.05 and the green cap at
    // 1.03, close to the unit height the scaling counts on.
    Lumpy(b, {0.05f, 0.85f, 0}, {0.4f, 0.2f, 0.38f}, variant * 3 + 4, 0.3f);
    b.color = Color::Hex(0x4f7d58);
    b.paint = Paint::None();
    Lumpy(b, {0.05f, 0.97f, 0}, {0.28f, 0.06f, 0.26f}, variant * 7 + 1, 0.3f);
}

void BuildBuoy(MeshBuilder& b, int variant, Model& model) {
    model.bob = 0.15f;
    Color a = variant == 0 ? Color::Hex(0xe53935) : Color::Hex(0x2ec26a);
    b.color = a;
    b.paint = Paint::Tint();
    // The parts are stacked by hand, each starting where the last one ends: -0.6 to 0.3, to 0.55,
    // to 1.75. Changing one height means moving the parts above it.
    b.Cylinder({0, -0.6f, 0}, 0.9f, 0.7f, 0.75f, 10);
    b.color = Color::Hex(0xf5f5f5);
    b.paint = Paint::None();
    b.Cylinder({0, 0.3f, 0}, 0.25f, 0.75f, 0.6f, 10);
    b.color = a;
    b.paint = Paint::Tint();
    b.Cylinder({0, 0.55f, 0}, 1.2f, 0.5f, 0.1f, 8);
    b.color = Color::Hex(0xffe066);
    b.paint = Paint::None();
    // The ball's underside is at 1.69, so it sinks a little into the cone's tip.
    b.Sphere({0, 1.85f, 0}, {0.16f, 0.16f, 0.16f}, 1);
}

void BuildLighthouse(MeshBuilder& b, int, Model&) {
    const float height = 16.0f;
    const int bands = 6;
    b.color = Color::Hex(0x8a8f98);
    b.paint = Paint::None();
    b.Cylinder({0, -1.5f, 0}, 2.0f, 4.2f, 3.6f, 10);
    for (int i = 0; i < bands; ++i) {
        float y0 = height * i / bands, y1 = height * (i + 1) / bands;
        // The radius falls evenly from 2.6 to 1.6, and neighbouring bands meet at the same height
        // and radius, so the wall has no steps. Band 2 runs from y 5.33 to 8 and narrows from 2.27
        // to 2.1.
        float r0 = 2.6f - 1.0f * i / bands, r1 = 2.6f - 1.0f * (i + 1) / bands;
        b.color = (i & 1) ? Color::Hex(0xf5f5f5) : Color::white();
        b.paint = (i & 1) ? Paint::None() : Paint::Tint();
        if (!(i & 1)) b.color = Color::Hex(0xe53935);
        b.Cylinder({0, y0, 0}, y1 - y0, r0, r1, 12, i == 0);
    }
    b.color = Color::Hex(0x30343c);
    b.paint = Paint::None();
    b.Cylinder({0, height, 0}, 0.3f, 2.3f, 2.3f, 12);
    b.color = Color::Hex(0xfff3a0);
    b.Cylinder({0, height + 0.3f, 0}, 1.6f, 1.1f, 1.1f, 8);
    b.color = Color::Hex(0xe53935);
    b.paint = Paint::Tint();
    // The gallery, lamp and roof are stacked from the tower's height: 16 to 16.3, to 17.9, to
    // 19.3. The roof is wider than the lamp, 1.5 against 1.1, so it overhangs.
    b.Cylinder({0, height + 1.9f, 0}, 1.4f, 1.5f, 0.0f, 8);
}

}  // namespace content
