#pragma once
// A static triangle mesh (the road). It never moves with a body; when code moves its object it
// follows. The mesh data is copied, so the source may change or go away afterwards.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class Mesh;

class MeshCollider : public Collider {
public:
    MeshCollider() = default;

    // Triangles as index triples into `vertices` (local coordinates). Triangles with an index
    // out of range are dropped with a logged error.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    // Every sub-mesh of a drawable mesh.
    void SetMesh(const Mesh& mesh);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }

private:
    std::unique_ptr<detail::Shape> CreateShape(Vector3 lossyScale) const override;
    bool CanAttachToBody() const override { return false; }

    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace platform
