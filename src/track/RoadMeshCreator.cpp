/*
 * Finds the object tagged "Path", then builds one mesh from its sampled points and hangs it on a
 * separate holder object. CreateTrack runs the steps in an order they depend on: the holder,
 * renderer and mesh must exist before materials are assigned and geometry is written. Holder and
 * mesh are kept between calls, so a later call refills them.
 */
#include "track/RoadMeshCreator.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "track/RunnerLayers.h"

namespace track {

using platform::Vector2;
using platform::Vector3;

// With no tagged object or no TrackPath on it, this returns with `pathway_` null and leaves an
// earlier road mesh untouched.
void RoadMeshCreator::CreateTrack() {
    platform::GameObject* holder = scene().FindWithTag("Path");
    pathway_ = holder ? holder->GetComponent<TrackPath>() : nullptr;
    if (!pathway_) return;
    AssignMeshComponents();
    AssignMaterials();
    CreateRoadMesh();
}

void RoadMeshCreator::AssignMeshComponents() {
    if (!meshHolder) meshHolder = scene().CreateGameObject("Road Mesh Holder");
    platform::GameObject& holder = *meshHolder;
    // Path vertices come in world space, so the holder must add no rotation or offset of its own.
    holder.transform().SetRotation(platform::Quaternion::identity());
    holder.transform().SetPosition(Vector3::zero());
    holder.transform().SetLocalScale(Vector3::one());

    meshFilter_ = holder.GetComponent<platform::MeshFilter>();
    if (!meshFilter_) meshFilter_ = holder.AddComponent<platform::MeshFilter>();
    meshRenderer_ = holder.GetComponent<platform::MeshRenderer>();
    if (!meshRenderer_) meshRenderer_ = holder.AddComponent<platform::MeshRenderer>();

    if (!mesh_) mesh_ = std::make_shared<platform::Mesh>();
    mesh_->name = "Road";
    meshFilter_->mesh = mesh_;

    holder.layer = LayerRoad;
    // One big static ribbon: no shadows either way (the renderer has no probes to switch off).
    meshRenderer_->castShadows = false;
}

void RoadMeshCreator::AssignMaterials() {
    if (!roadMaterial || !undersideMaterial || !meshRenderer_) return;
    // List order matches the sub-mesh numbers: 0 top, 1 underside, 2 sides. Tiling scales only v,
    // along the road.
    meshRenderer_->materials = {roadMaterial, undersideMaterial, undersideMaterial};
    roadMaterial->mainTextureScale = Vector2(1.0f, textureTiling);
}

void RoadMeshCreator::CreateRoadMesh() {
    const TrackPath* path = pathway_.get();
    if (!path || !mesh_ || !meshHolder) return;

    int count = path->VertexCount();
    // With 100 path points and 3 ignored, n is 97: 776 vertices and, on an open road, 192 top
    // triangles.
    int n = count - ignoreLastPoints;
    if (n < 0) n = 0;
    bool closed = path->isClosed();
    // T triangles per list; an open road's last vertex starts none, a closed one joins back to 0.
    int triangles = n > 0 ? 2 * (n - 1) + (closed ? 2 : 0) : 0;
    size_t vertexCount = static_cast<size_t>(8 * n);

    std::vector<Vector3> vertices(vertexCount);
    std::vector<Vector2> uvs(vertexCount, Vector2::zero());
    std::vector<Vector3> normals(vertexCount);
    std::vector<uint32_t> top(static_cast<size_t>(3 * triangles));
    std::vector<uint32_t> underside(static_cast<size_t>(3 * triangles));
    std::vector<uint32_t> sides(static_cast<size_t>(6 * triangles));

    // Offsets from a point's first vertex; 8 and above belong to the next point. For i = 2 the
    // base is 16, giving top triangles 16, 24, 17 and 17, 24, 25. The underside reads the map
    // backwards, plus 2, so it faces down.
    static constexpr int topMap[6] = {0, 8, 1, 1, 8, 9};
    static constexpr int sideMap[12] = {4, 6, 14, 12, 4, 14, 5, 15, 7, 13, 15, 5};
    // Flattening matters only for an XYZ path; in other spaces the path's normals always give the
    // sideways direction.
    bool usePathNormals = !(path->space() == platform::PathSpace::XYZ && flattenSurface);
    // A negative width would swap the two edges and turn the triangles inside out.
    float w = std::fabs(roadWidth);
    uint32_t v = static_cast<uint32_t>(vertexCount);

    for (int i = 0; i < n; ++i) {
        size_t b = static_cast<size_t>(8 * i);
        size_t c = static_cast<size_t>(6 * i);
        Vector3 tangent = path->Tangent(i);
        Vector3 up = usePathNormals ? Vector3::Cross(tangent, path->Normal(i)) : path->up();
        Vector3 right = usePathNormals ? path->Normal(i) : Vector3::Cross(up, tangent);
        Vector3 p = path->Vertex(i);
        Vector3 a = p - right * w;
        Vector3 bEdge = p + right * w;

        vertices[b + 0] = a;
        vertices[b + 1] = bEdge;
        vertices[b + 2] = a - up * thickness;
        vertices[b + 3] = bEdge - up * thickness;
        // The walls need their own copies of the corners, because their normals point sideways
        // while the originals' point up or down.
        for (size_t k = 0; k < 4; ++k) vertices[b + 4 + k] = vertices[b + k];

        float time = path->Time(i);
        uvs[b + 0] = Vector2(0.0f, time);
        uvs[b + 1] = Vector2(1.0f, time);

        normals[b + 0] = up;
        normals[b + 1] = up;
        normals[b + 2] = -up;
        normals[b + 3] = -up;
        normals[b + 4] = -right;
        normals[b + 5] = right;
        normals[b + 6] = -right;
        normals[b + 7] = right;

        // On a closed path the last point's offsets pass the end and the modulo wraps them to
        // point 0: with n = 97, 768 + 8 becomes 0.
        if (i < n - 1 || closed) {
            uint32_t base = static_cast<uint32_t>(b);
            for (size_t j = 0; j < 6; ++j) {
                top[c + j] = (base + static_cast<uint32_t>(topMap[j])) % v;
                underside[c + j] = (base + static_cast<uint32_t>(topMap[5 - j]) + 2) % v;
            }
            for (size_t j = 0; j < 12; ++j) sides[2 * c + j] = (base + static_cast<uint32_t>(sideMap[j])) % v;
        }
    }

    mesh_->Clear();
    mesh_->vertices = std::move(vertices);
    mesh_->uv = std::move(uvs);
    mesh_->normals = std::move(normals);
    mesh_->SetSubMeshCount(3);
    mesh_->SetTriangles(std::move(top), 0);
    mesh_->SetTriangles(std::move(underside), 1);
    mesh_->SetTriangles(std::move(sides), 2);
    mesh_->MarkChanged();

    // Airborne runners land on this collider (layer 9); a rebuilt road reuses it.
    platform::GameObject& holder = *meshHolder;
    auto* collider = holder.GetComponent<platform::MeshCollider>();
    if (!collider) collider = holder.AddComponent<platform::MeshCollider>();
    // Set once the mesh holds its new geometry, so the collider is given the finished road.
    collider->SetMesh(*mesh_);
    if (meshRenderer_) meshRenderer_->isStatic = true;
    platform::Transform* parent = transform().Parent();
    holder.transform().SetParent(parent, true);
}

}  // namespace track
