#pragma once
// Geometry uploaded to the GPU in the one vertex layout every program reads, plus the
// per-instance attributes that instanced draws stream and single draws set as constants.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Gl.h"

namespace platform::render {

// Attribute slots shared by every program.
enum VertexSlot : GLuint {
    SlotPosition = 0,
    SlotNormal = 1,
    SlotUv = 2,
    SlotColor = 3,
    SlotPaint = 4,     // x: tint weight, y: secondary tint weight, z: texture weight, w: bone / 255
    SlotModel0 = 5,    // instance model matrix, four columns
    SlotInstTint = 9,
    SlotInstTint2 = 10,
    SlotInstParams = 11,  // x: phase, y: animation amount, z: spin, w: free
};

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    uint8_t r, g, b, a;
    uint8_t tint, tint2, texture, bone;
};
static_assert(sizeof(Vertex) == 40);

struct Instance {
    float model[16];
    float tint[4];
    float tint2[4];
    float params[4];
};
static_assert(sizeof(Instance) == 112);

void BindVertexLayout(GLuint program);

class GpuMesh {
public:
    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& o) noexcept;
    GpuMesh& operator=(GpuMesh&& o) noexcept;
    ~GpuMesh();

    // Uploads (or re-uploads) the arrays. `dynamic` for data rewritten often (particles, text).
    void Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices, bool dynamic = false);
    void Upload(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount, bool dynamic);
    // Draws `count` indices from `first` (all when count is 0) with the instance attributes
    // set to constants (identity matrix unless given).
    void Draw(size_t first = 0, size_t count = 0) const;
    // Draws `instanceCount` copies, reading per-instance data from `instanceBuffer` at `offset`.
    void DrawInstanced(GLuint instanceBuffer, size_t offsetBytes, int instanceCount) const;

    size_t indexCount() const { return indexCount_; }
    size_t vertexCount() const { return vertexCount_; }
    bool empty() const { return indexCount_ == 0; }

private:
    void Release();
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    size_t indexCount_ = 0, vertexCount_ = 0;
};

// Sets the instance attributes to constants for a non-instanced draw.
void SetInstanceConstants(const Instance& instance);

}  // namespace platform::render
