#pragma once
// Sprites and textures by path, generated procedurally on first use and cached (the same
// objects come back every time, in a stable order):
//   "Textures/flags"            at least 21 national-style flags, 64x44; entry 20 is the default
//   "Textures/bodies"           seven runner body patterns
//   "Textures/emojis/evil", ".../tease", ".../happy", ".../hit", ".../laugh"   64x64 faces
//   "Textures/ui/circle", "Textures/ui/roundedRect", "Textures/ui/finger", "Textures/ui/white",
//   "Textures/ui/ring", "Textures/ui/medal"   single UI sprites (LoadSprite)
// An unknown path gives an empty list (or nullptr) and a log line.
#include <string_view>
#include <vector>

#include "platform/visual/Sprite.h"
#include "platform/visual/Texture.h"

namespace platform {

class Resources {
public:
    static const std::vector<SpritePtr>& LoadSprites(std::string_view path);
    static const std::vector<TexturePtr>& LoadTextures(std::string_view path);
    static SpritePtr LoadSprite(std::string_view path);
    static TexturePtr LoadTexture(std::string_view path);
    // Drops the cache (tests); the next load generates new objects.
    static void Clear();
};

}  // namespace platform
