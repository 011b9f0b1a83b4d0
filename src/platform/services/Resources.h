#pragma once
// Sprites and textures by path, generated on first use and cached (the same objects come back
// every time, in a stable order). A game registers what lives at each path: a set of sprites
// ("Textures/flags"), whose entries are also single sprites ("Textures/flags/3"), or one sprite
// ("Textures/ui/circle"). An unknown path gives an empty list (or nullptr) and a log line.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/visual/Sprite.h"
#include "platform/visual/Texture.h"

namespace platform {

class Resources {
public:
    using MakeSprites = std::function<std::vector<SpritePtr>()>;
    using MakeSprite = std::function<SpritePtr()>;
    // A later registration of the same path replaces the earlier one.
    static void RegisterSprites(std::string path, MakeSprites make);
    static void RegisterSprite(std::string path, MakeSprite make);

    static const std::vector<SpritePtr>& LoadSprites(std::string_view path);
    static const std::vector<TexturePtr>& LoadTextures(std::string_view path);
    static SpritePtr LoadSprite(std::string_view path);
    static TexturePtr LoadTexture(std::string_view path);
    // Drops the cache (tests); the next load generates new objects.
    static void Clear();
};

}  // namespace platform
