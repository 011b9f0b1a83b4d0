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
// A crowd's stand: a slab of size.x by size.z metres, size.y deep, its top at y = 0. Sub-meshes:
// 0 the top (UVs in paving repeats), 1 the walls and bottom, darker toward the water.
platform::MeshPtr MakeStandMesh(platform::Vector3 size);

// The paving of the finish plaza and the start deck, in greys for a material to tint: painted
// once and shared by every track.
platform::TexturePtr PlazaTexture();
// The finish plaza: a slab of size.x by size.z metres, size.y deep, its top at y = 0 and the
// road coming in at the middle of its -Z edge, `roadHalfWidth` to each side. Sub-meshes:
// 0 the paving (UVs in paving repeats) with a chequered band across it, 1 the kerb rim with a rounded outer edge (UVs on the
// road texture's kerb), 2 the walls and bottom, shading darker toward the water.
platform::MeshPtr MakePlazaMesh(platform::Vector3 size, float roadHalfWidth);

}  // namespace scene
