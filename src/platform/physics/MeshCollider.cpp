/*
 * Keeps a triangle list and builds a Bullet triangle mesh from it at the object's world scale.
 * Both SetMesh overloads end in the same place, which stores whole triangles and calls
 * ShapeChanged. CreateShape then filters the indices, scales the vertices and hands Bullet
 * pointers into the arrays that the Shape owns.
 */
#include "platform/physics/MeshCollider.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/visual/Mesh.h"

namespace platform {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Cuts an incomplete last triangle: 8 indices become 6.
    indices_.resize(indices_.size() / 3 * 3);
    ShapeChanged();
}

void MeshCollider::SetMesh(const Mesh& mesh) {
    std::vector<uint32_t> all;
    // Each submesh is trimmed before joining, since a leftover index would shift the triangles of
    // the next one.
    for (const auto& sub : mesh.subMeshes) all.insert(all.end(), sub.begin(), sub.begin() + static_cast<long>(sub.size() / 3 * 3));
    SetMesh(mesh.vertices, std::move(all));
}

std::unique_ptr<detail::Shape> MeshCollider::CreateShape(Vector3 s) const {
    auto shape = std::make_unique<detail::Shape>();
    size_t vertexCount = vertices_.size();
    shape->indices.reserve(indices_.size());
    size_t dropped = 0;
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            ++dropped;
            continue;
        }
        shape->indices.insert(shape->indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (dropped > 0)
        Log::Error("MeshCollider on " + gameObject()->name + ": dropped " + std::to_string(dropped) +
                   " triangles with indices past the vertex list");
    if (shape->indices.empty()) return nullptr;
    // The world scale is baked into the vertices.
    shape->vertices.reserve(vertexCount * 3);
    // Unreferenced vertices are copied too, so the kept indices still match their positions.
    for (const Vector3& v : vertices_) shape->vertices.insert(shape->vertices.end(), {v.x * s.x, v.y * s.y, v.z * s.z});
    // Bullet reads these arrays in place, so both must be filled before this and not reallocated
    // while the shape lives.
    shape->mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(shape->indices.size() / 3), shape->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertexCount), shape->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto triangles = std::make_unique<btBvhTriangleMeshShape>(shape->mesh.get(), true);
    shape->grid = std::make_unique<detail::MeshGrid>(shape->vertices, shape->indices);
    shape->edges = std::make_unique<btTriangleInfoMap>();
    // Walks the finished triangle mesh to record how neighbouring triangles meet, and leaves it
    // pointing at the map, which must therefore live as long.
    btGenerateInternalEdgeInfo(triangles.get(), shape->edges.get());
    shape->shape = std::move(triangles);
    return shape;
}

}  // namespace platform
