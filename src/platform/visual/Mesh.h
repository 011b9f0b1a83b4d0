#pragma once
// Triangle mesh data built by code (the road) and drawn by the renderer; sub-meshes share
// the vertex arrays and each takes one material.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace platform {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;  // optional, per vertex
    std::vector<std::vector<uint32_t>> subMeshes;  // triangle index lists
    uint32_t version = 1;

    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    void SetSubMeshCount(int n) { subMeshes.resize(static_cast<size_t>(n)); }
    void SetTriangles(std::vector<uint32_t> indices, int subMesh) {
        if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
        subMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    }
    const std::vector<uint32_t>& GetTriangles(int subMesh) const { return subMeshes[static_cast<size_t>(subMesh)]; }
    size_t triangleCount() const {
        size_t n = 0;
        for (auto& s : subMeshes) n += s.size() / 3;
        return n;
    }
    void Clear() {
        vertices.clear(); normals.clear(); uv.clear(); colors.clear(); subMeshes.clear();
        ++version;
    }
    void RecalculateNormals();
    void MarkChanged() { ++version; }
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace platform
