#pragma once
// A mesh drawn with one material per sub-mesh (MeshFilter holds the mesh, as an editor would).
#include <vector>

#include "platform/visual/Material.h"
#include "platform/visual/Mesh.h"
#include "platform/visual/Registered.h"

namespace platform {

class MeshFilter : public Component {
public:
    MeshPtr mesh;
};

class MeshRenderer : public Registered<MeshRenderer> {
public:
    std::vector<MaterialPtr> materials;
    bool castShadows = false;
    bool isStatic = false;  // never moves after placement: the renderer may batch it

    MaterialPtr material() const { return materials.empty() ? nullptr : materials[0]; }
    void SetMaterial(MaterialPtr m) {
        if (materials.empty()) materials.push_back(std::move(m));
        else materials[0] = std::move(m);
    }
};

}  // namespace platform
