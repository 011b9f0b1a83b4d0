#include "scene/TrackMeshes.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "track/RoadTexture.h"

namespace scene {
namespace {

using platform::Color;
using platform::Vector3;

platform::Color32 C32(Color c) { return platform::Color32::From(c); }

}  // namespace

platform::TexturePtr MakeRoadTexture(const track::TrackTheme& theme) {
    return track::PaintRoadTexture(theme.road, theme.roadStripe);
}

platform::TexturePtr PlazaTexture() {
    static const platform::TexturePtr paving = track::PaintPlazaTexture(Color::white());
    return paving;
}

platform::TexturePtr MakeBalloonTexture(const std::vector<Color>& colors) {
    auto tex = std::make_shared<platform::Texture>("balloon", 32, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) tex->SetPixel(x, y, C32(colors[static_cast<size_t>(x / 4) % colors.size()]));
    tex->Apply();
    return tex;
}

// A flat grid of size x size metres around the origin, facing up (the renderer lays its own
// dense wave grid over a sea of a few cells).
platform::MeshPtr MakeWaterMesh(float sizeX, float sizeZ, int cells) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Water";
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
            mesh->vertices.push_back({(u - 0.5f) * sizeX, 0.0f, (v - 0.5f) * sizeZ});
            mesh->normals.push_back(Vector3::up());
            mesh->uv.push_back({u * sizeX / 20.0f, v * sizeZ / 20.0f});
        }
    std::vector<uint32_t> tris;
    auto at = [cells](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Clockwise seen from above: facing up in this left-handed space.
            tris.insert(tris.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    mesh->SetTriangles(std::move(tris), 0);
    return mesh;
}

namespace {

// Builds a slab quad by quad; each quad gets its own four vertices, so faces keep their own
// normals and texture mapping.
struct SlabBuilder {
    platform::Mesh& mesh;
    std::vector<uint32_t> subs[3];

    // Corners in order around the quad; `uv(p)` maps a corner to texture space.
    template <typename Uv>
    void Quad(int sub, const Vector3 (&p)[4], Vector3 normal, Uv uv, const float (&shade)[4]) {
        uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        for (int k = 0; k < 4; ++k) {
            mesh.vertices.push_back(p[k]);
            mesh.normals.push_back(normal);
            mesh.uv.push_back(uv(p[k]));
            auto g = static_cast<uint8_t>(255.0f * shade[k] + 0.5f);
            mesh.colors.push_back({g, g, g, 255});
        }
        subs[sub].insert(subs[sub].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // Walls round a 2hx by 2hz slab from height `top` down to `bottom`, and its underside, in
    // sub-mesh `sub`: darker toward the water, as the sea's depth would shade them.
    void Walls(int sub, float hx, float hz, float top, float bottom) {
        const float wallShade[4] = {1.0f, 0.55f, 0.55f, 1.0f};
        const Vector3 corners[4] = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
        for (int k = 0; k < 4; ++k) {
            Vector3 a = corners[k], c = corners[(k + 1) % 4];
            const Vector3 q[4] = {{a.x, top, a.z}, {a.x, bottom, a.z}, {c.x, bottom, c.z}, {c.x, top, c.z}};
            Vector3 out = Vector3::Cross(c - a, Vector3::up()).normalized();
            Quad(sub, q, out, [](Vector3 p) { return platform::Vector2{p.x + p.z, p.y}; }, wallShade);
        }
        const float dark[4] = {0.55f, 0.55f, 0.55f, 0.55f};
        const Vector3 under[4] = {{-hx, bottom, -hz}, {hx, bottom, -hz}, {hx, bottom, hz}, {-hx, bottom, hz}};
        Quad(sub, under, Vector3::down(), [](Vector3 p) { return platform::Vector2{p.x, p.z}; }, dark);
    }
};

platform::Vector2 PavingUv(Vector3 p) { return {p.x / track::PlazaTileMetres, p.z / track::PlazaTileMetres}; }

}  // namespace

platform::MeshPtr MakeStandMesh(Vector3 size) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Stand";
    SlabBuilder b{*mesh, {}};
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    const float lit[4] = {1, 1, 1, 1};
    const Vector3 top[4] = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
    b.Quad(0, top, Vector3::up(), PavingUv, lit);
    b.Walls(1, hx, hz, 0.0f, -size.y);
    for (int sub = 0; sub < 2; ++sub) mesh->SetTriangles(std::move(b.subs[sub]), sub);
    return mesh;
}

platform::MeshPtr MakePlazaMesh(Vector3 size, float roadHalfWidth) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Finish Plaza";
    SlabBuilder b{*mesh, {}};
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, depth = size.y;
    const float rim = 1.0f;      // kerb width
    const float bevel = 0.15f;   // the kerb's outer edge rounds down by this much
    const float w = roadHalfWidth;
    // The road texture's left kerb spans u 0 to 16/256 (blocks and their dark inner seam); its
    // blocks repeat every 10 m along, as on the road.
    const float kerbU = 16.0f / 256.0f, kerbAlong = 10.0f;
    const float lit[4] = {1, 1, 1, 1};
    const Vector3 up = Vector3::up();

    auto pave = [&](float x0, float x1, float z0, float z1, const float (&shade)[4]) {
        const Vector3 q[4] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
        b.Quad(0, q, up, PavingUv, shade);
    };
    // A chequered band painted across the paving just past the entry, the finish line's pattern
    // carried over the whole width; the paving's joints and grain show through the paint.
    const float bandFrom = -hz + rim + 1.0f, rows = 2, squares = 42;
    const float square = (2.0f * (hx - rim)) / squares, bandTo = bandFrom + rows * square;
    const float paint[4] = {0.2f, 0.2f, 0.2f, 0.2f};
    pave(-hx + rim, hx - rim, -hz + rim, bandFrom, lit);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < squares; ++k) {
            float x0 = -hx + rim + k * square, z0 = bandFrom + r * square;
            pave(x0, x0 + square, z0, z0 + square, (r + k) % 2 ? paint : lit);
        }
    pave(-hx + rim, hx - rim, bandTo, hz - rim, lit);
    pave(-w, w, -hz, -hz + rim, lit);  // where the road comes in

    // A kerb strip along one edge: `inward` is how far a point lies inside the plaza's outer edge
    // (0 at the edge, `rim` at the paving), `along` the distance along the edge.
    auto kerbUv = [&](float inward, float along) {
        float u = inward >= bevel ? kerbU * (inward - bevel) / (rim - bevel) : -kerbU * (bevel - inward) / rim;
        return platform::Vector2{u, along / kerbAlong};
    };
    // Left (-x) and right (+x) strips run the whole length; the far and entry strips fit between.
    const float diag = 0.70710678f;
    for (float s : {-1.0f, 1.0f}) {
        const Vector3 flat[4] = {{s * (hx - rim), 0, -hz + bevel}, {s * (hx - rim), 0, hz - bevel},
                                 {s * (hx - bevel), 0, hz - bevel}, {s * (hx - bevel), 0, -hz + bevel}};
        b.Quad(1, flat, up, [&](Vector3 p) { return kerbUv(hx - s * p.x, p.z); }, lit);
        const Vector3 round[4] = {{s * (hx - bevel), 0, -hz + bevel}, {s * (hx - bevel), 0, hz - bevel},
                                  {s * hx, -bevel, hz}, {s * hx, -bevel, -hz}};
        b.Quad(1, round, {s * diag, diag, 0}, [&](Vector3 p) { return kerbUv(hx - s * p.x + p.y, p.z); }, lit);
    }
    // Far edge (+z), and the entry edge (-z) on either side of the road.
    struct Span { float side, x0, x1; };
    const Span spans[3] = {{1.0f, -hx, hx}, {-1.0f, -hx, -w}, {-1.0f, w, hx}};
    for (const Span& e : spans) {
        float z = e.side * hz;
        // The flat part stops at the side strips; the round part meets theirs on the corner diagonal.
        float fx0 = std::max(e.x0, -hx + rim), fx1 = std::min(e.x1, hx - rim);
        const Vector3 flat[4] = {{fx0, 0, z - e.side * rim}, {fx0, 0, z - e.side * bevel},
                                 {fx1, 0, z - e.side * bevel}, {fx1, 0, z - e.side * rim}};
        b.Quad(1, flat, up, [&](Vector3 p) { return kerbUv(hz - e.side * p.z, p.x); }, lit);
        float rx0 = e.x0 <= -hx ? -hx + bevel : e.x0, rx1 = e.x1 >= hx ? hx - bevel : e.x1;
        const Vector3 round[4] = {{rx0, 0, z - e.side * bevel}, {e.x0, -bevel, z}, {e.x1, -bevel, z},
                                  {rx1, 0, z - e.side * bevel}};
        b.Quad(1, round, {0, diag, e.side * diag}, [&](Vector3 p) { return kerbUv(hz - e.side * p.z + p.y, p.x); }, lit);
    }

    // Walls from under the rounded edge down into the water.
    b.Walls(2, hx, hz, -bevel, -depth);

    for (int sub = 0; sub < 3; ++sub) mesh->SetTriangles(std::move(b.subs[sub]), sub);
    return mesh;
}

}  // namespace scene
