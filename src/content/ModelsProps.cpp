// Track props: trampolines, walls, obstacles, pickups, balloons, gates and lines, the podium,
// the landing marker, the crown and the blob shadow. Sizes are in metres at scale 1, standing
// on y 0 and facing -Z (towards the runners coming along +Z).
#include <cmath>

#include "content/GameModels.h"

namespace content {

using namespace platform;
using namespace platform::render;
namespace {
constexpr float kPi = 3.14159265358979f;

void Trampoline(MeshBuilder& b, float radius, bool stripes) {
    // legs
    b.color = Color::Hex(0x3b3f4a);
    b.paint = Paint::None();
    for (int i = 0; i < 6; ++i) {
        float a = 2 * kPi * i / 6 + 0.3f;
        Vector3 top{std::cos(a) * radius * 0.92f, 0.42f, std::sin(a) * radius * 0.92f};
        b.Beam({top.x * 1.06f, 0.0f, top.z * 1.06f}, top, 0.09f);
    }
    // padded frame ring in the tint, alternating with the secondary tint when striped
    const int segments = 16;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        b.color = Color::white();
        b.paint = (stripes && (i & 1)) ? Paint::Tint2() : Paint::Tint();
        Vector3 o0{std::cos(a0), 0, std::sin(a0)}, o1{std::cos(a1), 0, std::sin(a1)};
        float rin = radius * 0.82f, rout = radius;
        float y0 = 0.4f, y1 = 0.58f;
        Vector3 c = (o0 + o1) * 0.5f;
        b.Quad(o0 * rin + Vector3{0, y1, 0}, o0 * rout + Vector3{0, y1, 0}, o1 * rout + Vector3{0, y1, 0}, o1 * rin + Vector3{0, y1, 0}, {0, 1, 0});
        b.Quad(o0 * rout + Vector3{0, y0, 0}, o0 * rout + Vector3{0, y1, 0}, o1 * rout + Vector3{0, y1, 0}, o1 * rout + Vector3{0, y0, 0}, c);
        b.Quad(o0 * rin + Vector3{0, y0, 0}, o0 * rin + Vector3{0, y1, 0}, o1 * rin + Vector3{0, y1, 0}, o1 * rin + Vector3{0, y0, 0}, -c);
    }
    // the springing bed, sagging slightly, with a bright target ring
    b.paint = Paint::None();
    b.color = Color::Hex(0x1d2a44);
    b.Cylinder({0, 0.44f, 0}, 0.04f, radius * 0.83f, radius * 0.8f, 16, true);
    b.color = Color::Hex(0xfff3c4);
    b.Cylinder({0, 0.485f, 0}, 0.005f, radius * 0.42f, radius * 0.42f, 16, true);
    b.color = Color::Hex(0x1d2a44);
    b.Cylinder({0, 0.49f, 0}, 0.005f, radius * 0.34f, radius * 0.34f, 16, true);
    b.paint = Paint::Tint();
    b.color = Color::white();
    b.Cylinder({0, 0.495f, 0}, 0.005f, radius * 0.14f, radius * 0.14f, 12, true);
}

void Checker(MeshBuilder& b, float width, float depth, int columns, int rows, float y) {
    float cw = width / columns, rd = depth / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            bool white = ((r + c) & 1) == 0;
            b.color = white ? Color::Hex(0xf4f4f4) : Color::Hex(0x1c1c22);
            b.paint = white ? Paint::None() : Paint::Tint();
            b.FlatQuad({-width / 2 + cw * (c + 0.5f), y, -depth / 2 + rd * (r + 0.5f)}, cw, rd);
        }
}

void Gate(MeshBuilder& b, bool finish) {
    const float halfWidth = 6.0f, height = 6.5f;
    for (int side = -1; side <= 1; side += 2) {
        b.color = Color::white();
        b.paint = Paint::Tint();
        b.Cylinder({halfWidth * side, 0, 0}, height, 0.45f, 0.38f, 8);
        b.color = Color::Hex(0xfafafa);
        b.paint = Paint::Tint2();
        for (int k = 1; k < 4; ++k) b.Cylinder({halfWidth * side, height * k / 4.0f, 0}, 0.3f, 0.47f, 0.47f, 8, false);
    }
    // banner across the top
    if (finish) {
        float w = halfWidth * 2 + 0.6f;
        int columns = 14;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < columns; ++c) {
                bool white = ((r + c) & 1) == 0;
                b.color = white ? Color::Hex(0xf4f4f4) : Color::Hex(0x1c1c22);
                b.paint = Paint::None();
                b.Box({-w / 2 + w / columns * (c + 0.5f), height - 0.45f + r * 0.7f, 0}, {w / columns, 0.7f, 0.35f});
            }
    } else {
        b.color = Color::white();
        b.paint = Paint::Tint();
        b.Box({0, height - 0.1f, 0}, {halfWidth * 2 + 0.6f, 1.4f, 0.35f});
        b.color = Color::Hex(0xffffff);
        b.paint = Paint::Tint2();
        b.Box({0, height - 0.1f, -0.2f}, {halfWidth * 1.4f, 0.35f, 0.06f});
    }
    // balls on top of the posts
    b.color = Color::Hex(0xffd23f);
    b.paint = Paint::None();
    for (int side = -1; side <= 1; side += 2) b.Sphere({halfWidth * side, height + 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 1);
}

}  // namespace

void BuildSmallTrampoline(MeshBuilder& b, int, Model&) { Trampoline(b, 1.35f, false); }

void BuildTrampolineDisc(MeshBuilder& b, int, Model&) {
    // the springing bed the trampoline bounces: a tinted disc with a white rim and a bullseye
    b.color = Color::white();
    b.paint = Paint::Tint();
    b.Cylinder({0, 0.5f, 0}, 0.06f, 1.1f, 1.1f, 20, true);
    b.paint = Paint::None();
    b.color = Color::Hex(0xffffff);
    b.Cylinder({0, 0.565f, 0}, 0.01f, 0.7f, 0.7f, 20, true);
    b.paint = Paint::Tint();
    b.color = Color::white();
    b.Cylinder({0, 0.575f, 0}, 0.01f, 0.54f, 0.54f, 20, true);
    b.paint = Paint::None();
    b.color = Color::Hex(0xffffff);
    b.Cylinder({0, 0.585f, 0}, 0.01f, 0.22f, 0.22f, 16, true);
}
void BuildBigTrampoline(MeshBuilder& b, int, Model&) { Trampoline(b, 4.0f, true); }

void BuildWallBox(MeshBuilder& b, int, Model&) {
    // a crate: a tinted core with darker edge boards
    // A wall's crates stand 1.62 m apart in their rows and 1 m apart in height, a little more
    // than their colliders (1.56 x 0.96 x 0.9) so resting boxes never touch. Drawn at the
    // colliders' size the gaps let the sky through the wall in bright seams: the crate is drawn
    // as large as its slot, and a millimetre more so that neighbours' edges overlap.
    const Vector3 full{1.622f, 1.002f, 0.9f};
    b.paint = Paint::Tint();
    b.color = Color::white();
    b.Box({0, 0, 0}, full * 0.94f);
    b.color = Color(0.75f, 0.75f, 0.75f);
    const float t = 0.13f;
    Vector3 h = full * 0.5f;
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 4; ++i) {
            float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
            Vector3 c, size;
            if (a == 0) { c = {0, sx * (h.y - t / 2), sy * (h.z - t / 2)}; size = {full.x, t, t}; }
            else if (a == 1) { c = {sx * (h.x - t / 2), 0, sy * (h.z - t / 2)}; size = {t, full.y, t}; }
            else { c = {sx * (h.x - t / 2), sy * (h.y - t / 2), 0}; size = {t, t, full.z}; }
            b.Box(c, size);
        }
}

void BuildObstacle(MeshBuilder& b, int variant, Model&) {
    if (variant == 1) {  // a fat traffic cone
        b.color = Color::white();
        b.paint = Paint::Tint();
        b.Box({0, 0.05f, 0}, {1.3f, 0.1f, 1.3f});
        b.Cylinder({0, 0.1f, 0}, 1.5f, 0.55f, 0.08f, 10, false);
        b.paint = Paint::None();
        b.color = Color::Hex(0xf7f7f7);
        b.Cylinder({0, 0.65f, 0}, 0.25f, 0.4f, 0.34f, 10, false);
        return;
    }
    if (variant == 2) {  // a padded bollard
        b.color = Color::white();
        b.paint = Paint::Tint();
        b.Cylinder({0, 0, 0}, 1.6f, 0.5f, 0.5f, 10);
        b.paint = Paint::None();
        b.color = Color::Hex(0xfafafa);
        b.Cylinder({0, 1.1f, 0}, 0.25f, 0.52f, 0.52f, 10, false);
        b.Cylinder({0, 0.5f, 0}, 0.25f, 0.52f, 0.52f, 10, false);
        return;
    }
    // a striped road barrier on two feet, as wide as its 1.6 m trigger
    const float w = 1.7f;
    b.color = Color::Hex(0x444a55);
    b.paint = Paint::None();
    for (int s = -1; s <= 1; s += 2) {
        b.Box({w * 0.4f * s, 0.06f, 0}, {0.25f, 0.12f, 0.9f});
        b.Box({w * 0.4f * s, 0.6f, 0}, {0.12f, 1.1f, 0.12f});
    }
    const int stripes = 7;
    for (int i = 0; i < stripes; ++i) {
        b.color = (i & 1) ? Color::Hex(0xf7f7f7) : Color::white();
        b.paint = (i & 1) ? Paint::None() : Paint::Tint();
        b.Box({-w / 2 + w / stripes * (i + 0.5f), 0.95f, 0}, {w / stripes, 0.5f, 0.2f});
    }
    b.color = Color::Hex(0xffb000);
    b.paint = Paint::None();
    for (int s = -1; s <= 1; s += 2) b.Sphere({w * 0.4f * s, 1.3f, 0}, {0.11f, 0.11f, 0.11f}, 0);
}

void BuildMovingObstacle(MeshBuilder& b, int, Model&) {
    // a padded pusher block with bumpers, the kind that slides across the road
    b.color = Color::white();
    b.paint = Paint::Tint();
    b.Box({0, 0.8f, 0}, {1.6f, 1.4f, 1.0f});
    b.color = Color::Hex(0xfafafa);
    b.paint = Paint::Tint2();
    b.Box({0, 0.8f, -0.55f}, {1.35f, 1.05f, 0.1f});
    b.Box({0, 0.8f, 0.55f}, {1.35f, 1.05f, 0.1f});
    b.color = Color::Hex(0x2b2f38);
    b.paint = Paint::None();
    b.Box({0, 0.06f, 0}, {1.7f, 0.12f, 1.1f});
    b.color = Color::Hex(0xffd23f);
    b.Box({0, 1.55f, 0}, {1.65f, 0.1f, 1.05f});
}

void BuildPowerup(MeshBuilder& b, int, Model& model) {
    // a fat lightning bolt floating over a glowing ring, spinning
    model.spin = 120.0f;
    model.lit = true;
    b.color = Color::Hex(0xffd21a);
    b.paint = Paint::Tint();
    const Vector3 outline[] = {{0.12f, 1.0f, 0}, {-0.38f, 0.05f, 0}, {-0.02f, 0.05f, 0}, {-0.18f, -0.8f, 0},
                               {0.36f, 0.22f, 0}, {0.02f, 0.22f, 0}};
    const float d = 0.14f;
    Vector3 lift{0, 1.3f, 0};
    // faces of the prism: front and back as two fans split into convex halves
    auto fan = [&](float z, Vector3 n) {
        Vector3 o{0, 0, z};
        b.Triangle(outline[0] + lift + o, outline[1] + lift + o, outline[2] + lift + o, n);
        b.Triangle(outline[0] + lift + o, outline[2] + lift + o, outline[5] + lift + o, n);
        b.Triangle(outline[3] + lift + o, outline[4] + lift + o, outline[5] + lift + o, n);
        b.Triangle(outline[3] + lift + o, outline[5] + lift + o, outline[2] + lift + o, n);
    };
    fan(-d, {0, 0, -1});
    fan(d, {0, 0, 1});
    for (int i = 0; i < 6; ++i) {
        Vector3 a = outline[i] + lift, c = outline[(i + 1) % 6] + lift;
        Vector3 edge = c - a;
        Vector3 out = Vector3{edge.y, -edge.x, 0};
        // outward: away from the bolt's middle
        Vector3 mid = (a + c) * 0.5f - (lift + Vector3{0, 0.1f, 0});
        if (Vector3::Dot(out, mid) < 0) out = -out;
        b.Quad(a + Vector3{0, 0, -d}, c + Vector3{0, 0, -d}, c + Vector3{0, 0, d}, a + Vector3{0, 0, d}, out);
    }
    b.color = Color::Hex(0x9af3ff);
    b.paint = Paint::None();
    b.Cylinder({0, 0.05f, 0}, 0.06f, 0.75f, 0.75f, 16, true);
    b.color = Color::Hex(0x2a8cff);
    b.Cylinder({0, 0.11f, 0}, 0.02f, 0.55f, 0.55f, 16, true);
}

namespace {

// A sphere of `around` x `up` facets with texture coordinates: u once around, v from the
// bottom to the top (the balloon's stripes run from pole to pole).
void UvSphere(MeshBuilder& b, Vector3 center, Vector3 radii, int around, int up) {
    auto at = [&](int i, int j, Vector3& uv) {
        float lon = 2.0f * kPi * static_cast<float>(i) / around, lat = kPi * (static_cast<float>(j) / up - 0.5f);
        uv = {static_cast<float>(i) / around, static_cast<float>(j) / up, 0};
        return center + Vector3{std::cos(lat) * std::sin(lon) * radii.x, std::sin(lat) * radii.y,
                                std::cos(lat) * std::cos(lon) * radii.z};
    };
    for (int j = 0; j < up; ++j)
        for (int i = 0; i < around; ++i) {
            Vector3 ta, tb, tc, td;
            Vector3 a = at(i, j, ta), p = at(i + 1, j, tb), c = at(i + 1, j + 1, tc), d = at(i, j + 1, td);
            Vector3 mid = (a + p + c + d) * 0.25f - center;
            b.Triangle(a, p, c, mid, ta, tb, tc);
            b.Triangle(a, c, d, mid, ta, tc, td);
        }
}

}  // namespace

void BuildBalloon(MeshBuilder& b, int, Model& model) {
    model.bob = 0.25f;
    b.color = Color::white();
    b.paint = Paint::TintAndTexture();  // the track's balloon stripes
    UvSphere(b, {0, 2.2f, 0}, {0.75f, 0.9f, 0.75f}, 16, 8);
    b.paint = Paint::Tint();
    b.Cylinder({0, 1.2f, 0}, 0.15f, 0.04f, 0.12f, 6);
    b.color = Color::Hex(0xeeeeee);
    b.paint = Paint::None();
    b.Beam({0, 0, 0}, {0, 1.22f, 0}, 0.02f);
}

void BuildStartGate(MeshBuilder& b, int, Model&) { Gate(b, false); }
void BuildFinishGate(MeshBuilder& b, int, Model&) { Gate(b, true); }

void BuildFinishLine(MeshBuilder& b, int, Model& model) {
    model.fades = false;  // paint on the road
    Checker(b, 12.0f, 1.5f, 16, 2, 0.03f);
}

void BuildStartLine(MeshBuilder& b, int, Model& model) {
    model.fades = false;  // paint on the road
    b.color = Color::Hex(0xf7f7f7);
    b.paint = Paint::Tint();
    b.FlatQuad({0, 0.03f, 0}, 12.0f, 0.6f);
    for (int i = 0; i < 8; ++i) {
        b.color = Color::Hex(0xf7f7f7);
        b.paint = Paint::Tint2();
        b.FlatQuad({-5.25f + i * 1.5f, 0.031f, 1.2f}, 0.25f, 1.4f);
    }
}

void BuildStartCover(MeshBuilder& b, int, Model&) {
    // the launch deck under the start: a wide platform with a skirt down into the water, paved
    // like the finish plaza (the track gives it the paving texture, one repeat per 5.12 m) just
    // under the road's surface, so the road stays on top
    b.color = Color::white();
    b.paint = Paint::Tint();
    b.Box({0, -0.52f, 0}, {14.0f, 0.98f, 16.0f});
    b.paint = Paint::TintAndTexture();
    b.uvScale = {14.0f / 5.12f, 16.0f / 5.12f, 1.0f};
    b.FlatQuad({0, -0.01f, 0}, 14.0f, 16.0f);
    b.uvScale = {1, 1, 1};
    b.paint = Paint::Tint2();
    for (int i = 0; i < 7; ++i) b.Box({-6.0f + i * 2.0f, -2.0f, -8.05f}, {1.0f, 3.0f, 0.1f});
    b.color = Color::Hex(0x6b4a2f);
    b.paint = Paint::None();
    for (int s = -1; s <= 1; s += 2)
        for (int k = -1; k <= 1; ++k) b.Cylinder({6.5f * s, -6.0f, 7.0f * k}, 5.5f, 0.35f, 0.35f, 6);
}

void BuildPodium(MeshBuilder& b, int, Model&) {
    // three steps (2nd left, 1st middle, 3rd right) and a board behind them for names and flags
    const float heights[3] = {1.4f, 2.0f, 1.0f};
    const Color steps[3] = {Color::Hex(0xc9ced6), Color::Hex(0xffcf3a), Color::Hex(0xd08a4a)};
    for (int i = 0; i < 3; ++i) {
        b.color = steps[i];
        b.paint = Paint::None();
        b.Box({(i - 1) * 2.2f, heights[i] / 2, 0}, {2.1f, heights[i], 2.0f});
        b.color = Color::Hex(0xffffff);
        b.Box({(i - 1) * 2.2f, heights[i] - 0.06f, -1.01f}, {1.8f, 0.1f, 0.04f});
    }
    // the board: a frame in the secondary tint, a panel in the main tint raised on its front
    b.color = Color::white();
    b.paint = Paint::Tint2();
    b.Box({0, 4.6f, 1.4f}, {7.2f, 3.4f, 0.3f});
    b.paint = Paint::Tint();
    b.Box({0, 4.6f, 1.23f}, {6.8f, 3.0f, 0.04f});
    b.color = Color::Hex(0x2b2f38);
    b.paint = Paint::None();
    for (int s = -1; s <= 1; s += 2) b.Box({3.3f * s, 1.5f, 1.4f}, {0.25f, 3.0f, 0.25f});
}

void BuildShadow(MeshBuilder& b, int, Model& model) {
    // a soft blob 1 m across at scale 1, drawn with the blob texture
    model.flatShadow = true;
    model.lit = false;
    b.color = Color(0, 0, 0, 0.5f);
    b.FlatQuad({0, 0, 0}, 1.0f, 1.0f);
}

void BuildLandingTarget(MeshBuilder& b, int, Model& model) {
    // The arrows over the landing ring: the object lies rotated so that its +Z points down at
    // the ground; one fat arrow with its tip towards +Z and four small ones around it.
    model.lit = false;
    model.fades = false;  // the player steers for it: never thinned out
    b.color = Color::white();
    b.paint = Paint::Tint();
    auto arrow = [&](Vector3 at, float length, float width) {
        Quaternion saved = b.rotation;
        Vector3 savedOffset = b.offset;
        b.offset = at;
        b.rotation = Quaternion::Euler(90, 0, 0);  // model +Y becomes +Z
        b.Cylinder({0, 0, 0}, length * 0.6f, width * 0.35f, width * 0.35f, 8);
        b.Cylinder({0, length * 0.6f, 0}, length * 0.4f, width, 0.0f, 8);
        b.rotation = saved;
        b.offset = savedOffset;
    };
    arrow({0, 0, 0}, 3.0f, 0.8f);
    for (int k = 0; k < 4; ++k) {
        float a = kPi / 2 * k + kPi / 4;
        arrow({std::cos(a) * 1.6f, std::sin(a) * 1.6f, 1.2f}, 1.6f, 0.4f);
    }
}

void BuildCrown(MeshBuilder& b, int, Model& model) {
    model.spin = 90.0f;
    b.color = Color::Hex(0xffc928);
    b.paint = Paint::Tint();
    const int points = 5;
    const float r = 0.32f;
    b.Cylinder({0, 0, 0}, 0.2f, r, r * 1.05f, 10);
    for (int i = 0; i < points; ++i) {
        float a = 2 * kPi * i / points;
        Vector3 base{std::cos(a) * r, 0.2f, std::sin(a) * r};
        b.Cylinder(base, 0.24f, 0.1f, 0.0f, 4, false);
        b.color = Color::Hex(0xff4060);
        b.paint = Paint::None();
        b.Sphere(base + Vector3{0, 0.26f, 0}, {0.05f, 0.05f, 0.05f}, 0);
        b.color = Color::Hex(0xffc928);
        b.paint = Paint::Tint();
    }
    b.color = Color::Hex(0x3fd0ff);
    b.paint = Paint::None();
    b.Sphere({0, 0.1f, -r}, {0.07f, 0.07f, 0.04f}, 0);
}

}  // namespace content
