#pragma once
// GPU copies of scene textures, uploaded on first use and again when their version rises.
// Entries whose texture is gone are dropped on Purge.
#include <memory>
#include <unordered_map>

#include "platform/render/Gl.h"
#include "platform/visual/Texture.h"

namespace platform::render {

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // 0 for no texture.
    GLuint Get(const TexturePtr& texture);
    GLuint Get(const Texture* texture);
    void Purge();
    // A 1x1 white texture for untextured draws.
    GLuint white();
    int uploads = 0;  // textures sent to the GPU so far

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint id = 0;
        uint32_t version = 0;
    };
    GLuint Upload(const Texture& t, GLuint id);
    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace platform::render
