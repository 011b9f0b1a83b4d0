#pragma once
// The road's surface as one repeat of its texture: across (u) the whole width with kerbs at
// both edges and a dashed centre line, along (v) one repeat of the road's tiling. A fine grain,
// worn driving lines and joints give the eye something to read at speed; the kerb blocks have
// soft edges so their mipmaps stay calm at low angles.
#include "platform/core/Color.h"
#include "platform/visual/Texture.h"

namespace track {

platform::TexturePtr PaintRoadTexture(platform::Color road, platform::Color stripe);

}  // namespace track
