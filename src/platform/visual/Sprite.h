/*
 * Describes a pixel rectangle of a shared texture, with a factory for one that spans the whole
 * picture.
 */
#pragma once
// A rectangle of a texture, in pixels.
#include <memory>
#include <string>

#include "platform/visual/Texture.h"

namespace platform {

struct Sprite {
    std::string name;
    TexturePtr texture;
    int x = 0, y = 0, width = 0, height = 0;

    static std::shared_ptr<Sprite> Whole(std::string name, TexturePtr texture) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        // Both sizes are read before the pointer is moved away below; a null texture gives a 0 by
        // 0 sprite.
        s->width = texture ? texture->width : 0;
        s->height = texture ? texture->height : 0;
        s->texture = std::move(texture);
        return s;
    }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
