#pragma once
// The triangles of a mesh shape filed by cell of the mesh's own XZ plane. A sphere cast straight
// down (a shadow, a probe for the road below) crosses a handful of cells, where the mesh's tree
// would be walked from its root. Only the sources of this folder include this file.
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::detail {

class MeshGrid {
public:
    // `vertices` are x, y, z triples; `indices` three per triangle.
    MeshGrid(const std::vector<float>& vertices, const std::vector<int>& indices);

    // Calls f(corners, unitNormal) once for each triangle filed in the cells under the box
    // [lo, hi] (mesh frame) whose bounds meet the box; degenerate triangles are left out.
    // Returns false, calling nothing, when the box covers too many cells for the grid to be
    // the quicker way.
    template <class F>
    bool ForEachTriangleUnder(const btVector3& lo, const btVector3& hi, F&& f) const;

private:
    static constexpr int maxCellsPerQuery = 64;

    // Per triangle, worked out once: its corners, unit normal and bounds.
    std::vector<btVector3> corners_;
    std::vector<btVector3> normals_;
    std::vector<btVector3> lo_, hi_;
    float minX_ = 0, minZ_ = 0, cell_ = 1;
    int columns_ = 0, rows_ = 0;
    std::vector<uint32_t> start_;      // per cell, into triangles_; one past the end last
    std::vector<uint32_t> triangles_;  // triangle indices, cell after cell
    // A triangle in several cells is visited once per query: it remembers the last query.
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t query_ = 0;
};

template <class F>
bool MeshGrid::ForEachTriangleUnder(const btVector3& lo, const btVector3& hi, F&& f) const {
    if (columns_ == 0) return true;
    auto column = [&](float x) { return static_cast<int>((x - minX_) / cell_); };
    auto row = [&](float z) { return static_cast<int>((z - minZ_) / cell_); };
    int c0 = column(lo.x()), c1 = column(hi.x()), r0 = row(lo.z()), r1 = row(hi.z());
    if (c1 < 0 || r1 < 0 || c0 >= columns_ || r0 >= rows_) return true;  // beside the mesh
    c0 = c0 < 0 ? 0 : c0;
    r0 = r0 < 0 ? 0 : r0;
    c1 = c1 >= columns_ ? columns_ - 1 : c1;
    r1 = r1 >= rows_ ? rows_ - 1 : r1;
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > maxCellsPerQuery) return false;
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        query_ = 1;
    }
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c);
            for (uint32_t i = start_[cell]; i < start_[cell + 1]; ++i) {
                const uint32_t t = triangles_[i];
                if (seen_[t] == query_) continue;
                seen_[t] = query_;
                // A cell is wider than a sphere's path: most of its triangles lie beside the box.
                const btVector3& tlo = lo_[t];
                const btVector3& thi = hi_[t];
                if (tlo.x() > hi.x() || thi.x() < lo.x() || tlo.y() > hi.y() || thi.y() < lo.y() || tlo.z() > hi.z() ||
                    thi.z() < lo.z())
                    continue;
                f(&corners_[3 * static_cast<size_t>(t)], normals_[t]);
            }
        }
    }
    return true;
}

}  // namespace platform::detail
