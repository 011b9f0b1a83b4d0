#pragma once
// The renderer's private bookkeeping, shared by its source files.
#include <memory>
#include <vector>

#include "platform/render/GpuMesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/FigurePose.h"
#include "platform/visual/Material.h"
#include "platform/visual/Mesh.h"

namespace platform::render {

// A scene mesh on the GPU, re-uploaded when its version changes.
struct Renderer::MeshEntry {
    std::weak_ptr<Mesh> owner;
    uint32_t version = 0;
    bool water = false;
    GpuMesh gpu;
    std::vector<std::pair<size_t, size_t>> subMeshes;  // first index, count
    Vector3 center{};
    float radius = 0.0f;
    bool seaGrid = false;    // a flat sea drawn as the camera-following grid
    Vector3 seaLo{}, seaHi{};  // the sea quad's extent in its own space
};

// Cells from the sea grid's centre to its edge along each axis.
constexpr int kSeaGridHalfCells = 24;

// Static meshes merged in world space, one per material, cut into runs of triangles with
// their own bounds so that the long road is only drawn where it is in view.
struct Renderer::StaticBatch {
    struct Chunk {
        size_t first, count;  // indices
        Vector3 center;
        float radius;
    };
    MaterialPtr material;
    GpuMesh gpu;
    std::vector<Chunk> chunks;
};

struct Renderer::ModelDraw {
    const Model* model = nullptr;
    GLuint texture = 0;
    Instance instance;
    bool fading = false;  // may stand between the camera and what it follows: drawn blended, last
};

struct Renderer::FigureDraw {
    const Model* model = nullptr;
    GLuint texture = 0;
    Instance instance;
    float bones[FigureBoneCount * 12];
};

}  // namespace platform::render
