/*
 * Rebuilds smooth vertex normals by summing the face normals around each vertex, then raises the
 * version.
 */
#include "platform/visual/Mesh.h"

namespace platform {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (auto& sub : subMeshes) {
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            Vector3 a = vertices[sub[i]], b = vertices[sub[i + 1]], c = vertices[sub[i + 2]];
            // Clockwise triangles face the viewer in this left-handed space.
            Vector3 n = Vector3::Cross(b - a, c - a);
            // Added without normalising: the cross product's length is twice the triangle's area,
            // so larger triangles pull a shared vertex's normal harder.
            normals[sub[i]] += n;
            normals[sub[i + 1]] += n;
            normals[sub[i + 2]] += n;
        }
    }
    for (auto& n : normals) n = n.normalized();
    ++version;
}

}  // namespace platform
