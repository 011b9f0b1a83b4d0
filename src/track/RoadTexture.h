#pragma once
// The road's surface as one repeat of its texture: across (u) the whole width with kerbs at
// both edges and a dashed centre line, along (v) one repeat of the road's tiling. A fine grain,
// worn driving lines and joints give the eye something to read at speed; the kerb blocks have
// soft edges so their mipmaps stay calm at low angles.
// The finish plaza's paving is painted the same way, so the square reads as part of the road.
#include "platform/core/Color.h"
#include "platform/visual/Texture.h"

namespace track {

platform::TexturePtr PaintRoadTexture(platform::Color road, platform::Color stripe);

// One repeat of the plaza's paving, `PlazaTileMetres` on a side: rows of slabs laid in running
// bond, each slab its own shade, with soft joints that mipmap to a calm tone far away.
inline constexpr float PlazaTileMetres = 5.12f;
platform::TexturePtr PaintPlazaTexture(platform::Color paving);

}  // namespace track
