#include "scene/TrackMeshes.h"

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

// A box with its top face at y = 0 (a platform the finishers and the crowds stand on).
platform::MeshPtr MakeSlabMesh(Vector3 size) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Slab";
    float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
    const Vector3 corners[8] = {{-hx, -h, -hz}, {hx, -h, -hz}, {hx, 0, -hz}, {-hx, 0, -hz},
                                {-hx, -h, hz},  {hx, -h, hz},  {hx, 0, hz},  {-hx, 0, hz}};
    // Each face: four corners, clockwise seen from outside.
    const int faces[6][4] = {{3, 7, 6, 2}, {0, 1, 5, 4}, {0, 3, 2, 1}, {5, 6, 7, 4}, {4, 7, 3, 0}, {1, 2, 6, 5}};
    std::vector<uint32_t> tris;
    for (const auto& f : faces) {
        uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        for (int k = 0; k < 4; ++k) {
            mesh->vertices.push_back(corners[f[k]]);
            mesh->uv.push_back({k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
        }
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->SetTriangles(std::move(tris), 0);
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace scene
