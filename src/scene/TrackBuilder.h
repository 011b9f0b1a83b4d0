#pragma once
// Builds a copy of a track template from its checked definition: the path and road, water,
// start and finish, podium, confetti, balloons, crowds, big trampolines, rocks, scenery and the
// dolphins and gulls on their own paths.
#include <memory>
#include <vector>

#include "platform/visual/Mesh.h"
#include "platform/visual/Texture.h"
#include "scene/TrackDef.h"
#include "scene/TrackTemplates.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scene {

// What the copies of one template share: its definition, pictures and meshes.
struct TrackAssets {
    TrackDef def;
    platform::TexturePtr roadTexture;
    platform::TexturePtr balloonTexture;
    platform::MeshPtr waterMesh;
    platform::Vector3 waterCenter;
    platform::Vector3 waterSize;
    platform::TexturePtr plazaTexture;
    platform::MeshPtr plazaMesh;
    std::vector<platform::MeshPtr> standMeshes;  // one per crowd, in the definition's order
};

std::shared_ptr<const TrackAssets> MakeTrackAssets(TrackDef def);

platform::GameObject* BuildTrack(platform::Scene& scene, const TrackAssets& assets, int trackID,
                                 const TrackTemplateOptions& options);

}  // namespace scene
