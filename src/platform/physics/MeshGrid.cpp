/*
 * Builds the lookup table that lets a query visit only the triangles near it. The constructor
 * sizes the cells from the mesh's XZ extent, works out each triangle's corners, normal and bounds,
 * then files triangle numbers in two passes: one counts per cell, the other places.
 * ForEachTriangleUnder afterwards reads these arrays and changes only its visit marks.
 */
#include "platform/physics/MeshGrid.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {

namespace {
// Cells of about a road's half width; a huge mesh gets coarser cells rather than a huge table.
constexpr float preferredCell = 4.0f;
constexpr double maxCells = 1 << 20;
}  // namespace

// Indices are read unchecked, so each must name a whole vertex in the array. With no triangles
// columns_ stays 0, which a query takes as nothing to visit.
MeshGrid::MeshGrid(const std::vector<float>& vertices, const std::vector<int>& indices) {
    const size_t triangleCount = indices.size() / 3;
    if (triangleCount == 0 || vertices.empty()) return;
    float maxX = vertices[0], maxZ = vertices[2];
    minX_ = maxX;
    minZ_ = maxZ;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        minX_ = std::min(minX_, vertices[i]);
        maxX = std::max(maxX, vertices[i]);
        minZ_ = std::min(minZ_, vertices[i + 2]);
        maxZ = std::max(maxZ, vertices[i + 2]);
    }
    const double area = std::max(1.0, static_cast<double>(maxX - minX_) * static_cast<double>(maxZ - minZ_));
    // A mesh 8192 by 8192 gives sqrt(67108864 / 1048576) = 8, so its cells are 8 wide instead of
    // 4.
    cell_ = static_cast<float>(std::max<double>(preferredCell, std::sqrt(area / maxCells)));
    // The extra column holds vertices lying exactly on the far edge: at width 8 and cell 4 they
    // fall in column 2, the third. It also gives a mesh of no width one column.
    columns_ = static_cast<int>((maxX - minX_) / cell_) + 1;
    rows_ = static_cast<int>((maxZ - minZ_) / cell_) + 1;

    // Each triangle goes into every cell its XZ bounds overlap: counted, then placed.
    auto bounds = [&](size_t t, int& c0, int& c1, int& r0, int& r1) {
        float lx = INFINITY, hx = -INFINITY, lz = INFINITY, hz = -INFINITY;
        for (size_t k = 0; k < 3; ++k) {
            const float* v = &vertices[static_cast<size_t>(indices[3 * t + k]) * 3];
            lx = std::min(lx, v[0]);
            hx = std::max(hx, v[0]);
            lz = std::min(lz, v[2]);
            hz = std::max(hz, v[2]);
        }
        c0 = static_cast<int>((lx - minX_) / cell_);
        c1 = std::min(columns_ - 1, static_cast<int>((hx - minX_) / cell_));
        r0 = static_cast<int>((lz - minZ_) / cell_);
        r1 = std::min(rows_ - 1, static_cast<int>((hz - minZ_) / cell_));
    };
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    // Counts go one slot late so that the running sum leaves each cell's start in its own slot.
    // Counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: the third cell owns entries 2
    // to 4.
    start_.assign(cells + 1, 0);
    corners_.resize(3 * triangleCount);
    normals_.resize(triangleCount);
    lo_.resize(triangleCount);
    hi_.resize(triangleCount);
    for (size_t t = 0; t < triangleCount; ++t) {
        btVector3* corner = &corners_[3 * t];
        for (size_t k = 0; k < 3; ++k) {
            const float* v = &vertices[static_cast<size_t>(indices[3 * t + k]) * 3];
            corner[k].setValue(v[0], v[1], v[2]);
        }
        btVector3 n = (corner[1] - corner[0]).cross(corner[2] - corner[0]);
        // A zero normal marks the triangle as degenerate for both passes, which must skip the same
        // ones or the counts would not match the entries placed.
        normals_[t] = n.length2() < 1e-20f ? btVector3(0, 0, 0) : n.normalized();
        lo_[t] = corner[0];
        hi_[t] = corner[0];
        for (size_t k = 1; k < 3; ++k) {
            lo_[t].setMin(corner[k]);
            hi_[t].setMax(corner[k]);
        }
        // A degenerate triangle can be hit by nothing: it is filed nowhere.
        if (normals_[t].isZero()) continue;
        int c0, c1, r0, r1;
        bounds(t, c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) ++start_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c) + 1];
    }
    for (size_t i = 0; i < cells; ++i) start_[i + 1] += start_[i];
    triangles_.resize(start_[cells]);
    // A moving write position per cell, kept apart because queries still need start_ unchanged.
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (size_t t = 0; t < triangleCount; ++t) {
        if (normals_[t].isZero()) continue;
        int c0, c1, r0, r1;
        bounds(t, c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                triangles_[fill[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)]++] =
                    static_cast<uint32_t>(t);
    }
    // Zero means not yet visited, as a query raises query_ to at least 1 before comparing.
    seen_.assign(triangleCount, 0u);
}

}  // namespace platform::detail
