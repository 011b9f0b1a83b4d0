#pragma once
// The pictures and meshes a track makes once per template and shares with its copies.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/visual/Mesh.h"
#include "platform/visual/Texture.h"
#include "track/Track.h"

namespace scene {

// The painted road surface in the theme's colours.
platform::TexturePtr MakeRoadTexture(const track::TrackTheme& theme);
// Vertical stripes of the balloon colours.
platform::TexturePtr MakeBalloonTexture(const std::vector<platform::Color>& colors);
// A flat grid of sizeX x sizeZ metres around the origin, facing up.
platform::MeshPtr MakeWaterMesh(float sizeX, float sizeZ, int cells);
// A box with its top face at y = 0 (a platform the finishers and the crowds stand on).
platform::MeshPtr MakeSlabMesh(platform::Vector3 size);

}  // namespace scene
