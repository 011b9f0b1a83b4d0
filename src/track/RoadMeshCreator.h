#pragma once
// Turns the live track's path into the road: a flat ribbon with a thickness, an underside and
// two side walls (three sub-meshes: top, underside, sides), drawn with the road and underside
// materials and given a static mesh collider on layer 9, where airborne runners land. The
// controller calls CreateTrack right after copying a track template.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/visual/Material.h"
#include "platform/visual/Mesh.h"
#include "platform/visual/MeshRenderer.h"
#include "track/TrackPath.h"

namespace track {

class RoadMeshCreator : public platform::Component {
public:
    float roadWidth = 0.4f;  // half the road's width; its absolute value is used
    float thickness = 0.15f;
    bool flattenSurface = false;  // a 3D path's road built flat along the path's up direction
    platform::MaterialPtr roadMaterial;
    platform::MaterialPtr undersideMaterial;
    float textureTiling = 1.0f;
    int ignoreLastPoints = 0;
    platform::Ref<platform::GameObject> meshHolder;

    void CreateTrack();
    void AssignMeshComponents();
    void AssignMaterials();
    void CreateRoadMesh();

    TrackPath* pathway() const { return pathway_.get(); }
    const platform::MeshPtr& mesh() const { return mesh_; }
    platform::MeshRenderer* meshRenderer() const { return meshRenderer_.get(); }
    platform::MeshFilter* meshFilter() const { return meshFilter_.get(); }

private:
    platform::Ref<platform::MeshFilter> meshFilter_;
    platform::Ref<platform::MeshRenderer> meshRenderer_;
    platform::MeshPtr mesh_;
    platform::Ref<TrackPath> pathway_;
};

}  // namespace track
