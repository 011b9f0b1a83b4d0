/*
 * Maps scene textures to GL textures, keyed by the address of the CPU-side object. Get with a
 * shared pointer uploads on a first request and again when the version differs, while the
 * raw-pointer Get only looks up what is already there. Entries hold weak references, so the cache
 * keeps no texture alive; Purge deletes the GL names of those that are gone. A GL context must be
 * current for uploads, Purge and destruction.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cstring>

namespace platform::render {
namespace {

constexpr GLenum kTextureMaxAnisotropy = 0x84FE;     // GL_EXT_texture_filter_anisotropic
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;
constexpr float kWantedAnisotropy = 8.0f;

// The anisotropy the GPU allows (1 without the extension), asked once.
float MaxAnisotropy() {
    static float max = [] {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (name && (std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0 ||
                         std::strcmp(name, "GL_ARB_texture_filter_anisotropic") == 0)) {
                float m = 1.0f;
                glGetFloatv(kMaxTextureMaxAnisotropy, &m);
                return m;
            }
        }
        return 1.0f;
    }();
    return max;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::white() {
    if (!white_) {
        const unsigned char px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

GLuint TextureCache::Upload(const Texture& t, GLuint id) {
    ++uploads;
    // A nonzero id is refilled in place, so its GL name stays the same across versions.
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
    bool linear = t.filter == TextureFilter::Linear;
    if (t.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    // Applies only to mipmapped, linearly filtered textures that ask for it; a GPU limit of 16
    // yields 8, a limit of 4 yields 4.
    if (t.anisotropic && t.mipmaps && linear && MaxAnisotropy() > 1.0f)
        glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, std::min(kWantedAnisotropy, MaxAnisotropy()));
    GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return id;
}

GLuint TextureCache::Get(const TexturePtr& texture) {
    if (!texture) return 0;
    auto it = entries_.find(texture.get());
    // An address can be reused once its texture is freed; comparing the locked owner tells the new
    // object from the old one. On a mismatch the code below takes over the entry and its GL name.
    if (it != entries_.end() && it->second.owner.lock() == texture) {
        if (it->second.version != texture->version) {
            it->second.id = Upload(*texture, it->second.id);
            it->second.version = texture->version;
        }
        return it->second.id;
    }
    // A first upload needs one pixel element per texel, or glTexImage2D would read past the end of
    // the array.
    if (texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height))
        return 0;
    Entry& e = entries_[texture.get()];
    e.owner = texture;
    e.id = Upload(*texture, e.id);
    e.version = texture->version;
    return e.id;
}

GLuint TextureCache::Get(const Texture* texture) {
    if (!texture) return 0;
    auto it = entries_.find(texture);
    if (it == entries_.end()) return 0;
    return it->second.id;
}

void TextureCache::Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // erase returns the next entry, so the iterator is advanced by hand only when nothing was
        // removed.
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::render
