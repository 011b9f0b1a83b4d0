/*
 * Turns paths into sprites and textures by running registered maker functions once and keeping the
 * results. Makers must be registered before their path is loaded. Sets and single sprites feed
 * each other: a numbered path takes an entry from its set, and a single sprite can be loaded as a
 * set of one. Texture lists are derived from the sprite lists, so both share the same pictures.
 */
#include "platform/services/Resources.h"

#include <map>
#include <string>

#include "platform/core/Log.h"

namespace platform {
namespace {

// std::less<> lets a string_view be looked up without building a string. Map nodes do not move on
// insertion, so the list references handed out stay valid while other paths are added.
struct ResourceCache {
    std::map<std::string, Resources::MakeSprites, std::less<>> setMakers;
    std::map<std::string, Resources::MakeSprite, std::less<>> singleMakers;
    std::map<std::string, std::vector<SpritePtr>, std::less<>> spriteSets;
    std::map<std::string, std::vector<TexturePtr>, std::less<>> textureSets;
    std::map<std::string, SpritePtr, std::less<>> singles;
};

ResourceCache& Cache() {
    static ResourceCache cache;
    return cache;
}

// The loaders return references, so an unknown path needs a lasting empty list to refer to.
const std::vector<SpritePtr> noSprites;
const std::vector<TexturePtr> noTextures;

std::string_view Trimmed(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return path;
}

// Generates the set at `path`; false when no set has that path.
bool Generate(std::string_view path, std::vector<SpritePtr>& out) {
    const ResourceCache& c = Cache();
    auto it = c.setMakers.find(path);
    if (it == c.setMakers.end()) return false;
    out = it->second();
    return true;
}

bool IsSetPath(std::string_view path) { return Cache().setMakers.count(path) > 0; }

}  // namespace

// A single sprite: one registered as such, or one entry of a set, "Textures/flags/3".
static SpritePtr FindSingle(std::string_view path) {
    ResourceCache& c = Cache();
    if (auto it = c.singles.find(path); it != c.singles.end()) return it->second;
    SpritePtr sprite;
    if (auto maker = c.singleMakers.find(path); maker != c.singleMakers.end()) sprite = maker->second();
    size_t slash = path.rfind('/');
    if (!sprite && slash != std::string_view::npos && IsSetPath(path.substr(0, slash))) {
        std::string_view index = path.substr(slash + 1);
        // Digits only, and at most five of them, so stoi below can neither throw nor overflow.
        if (!index.empty() && index.size() < 6 && index.find_first_not_of("0123456789") == std::string_view::npos) {
            // LoadSprites can call back into this function, but the path is shorter each time, so
            // the recursion ends.
            const auto& set = Resources::LoadSprites(path.substr(0, slash));
            size_t i = static_cast<size_t>(std::stoi(std::string(index)));
            if (i < set.size()) sprite = set[i];
        }
    }
    // Only hits are cached, so a path that found nothing works once its maker is registered.
    if (sprite) c.singles.emplace(std::string(path), sprite);
    return sprite;
}

// Replaces the maker only; a list already cached for the path is still returned until Clear.
void Resources::RegisterSprites(std::string path, MakeSprites make) {
    Cache().setMakers.insert_or_assign(std::move(path), std::move(make));
}

void Resources::RegisterSprite(std::string path, MakeSprite make) {
    Cache().singleMakers.insert_or_assign(std::move(path), std::move(make));
}

const std::vector<SpritePtr>& Resources::LoadSprites(std::string_view path) {
    path = Trimmed(path);
    ResourceCache& c = Cache();
    if (auto it = c.spriteSets.find(path); it != c.spriteSets.end()) return it->second;
    std::vector<SpritePtr> sprites;
    // A set maker wins over a single-sprite maker at the same path, because the single is tried
    // only when there is no set.
    if (!Generate(path, sprites)) {
        if (SpritePtr single = FindSingle(path))
            return c.spriteSets.emplace(std::string(path), std::vector<SpritePtr>{single}).first->second;
        Log::Warning("resources: nothing at \"" + std::string(path) + "\"");
        return noSprites;
    }
    return c.spriteSets.emplace(std::string(path), std::move(sprites)).first->second;
}

const std::vector<TexturePtr>& Resources::LoadTextures(std::string_view path) {
    path = Trimmed(path);
    ResourceCache& c = Cache();
    if (auto it = c.textureSets.find(path); it != c.textureSets.end()) return it->second;
    const std::vector<SpritePtr>& sprites = LoadSprites(path);
    if (sprites.empty()) return noTextures;
    std::vector<TexturePtr> textures;
    // Each sprite is dereferenced here, so set makers must not return null entries.
    for (const SpritePtr& s : sprites) textures.push_back(s->texture);
    return c.textureSets.emplace(std::string(path), std::move(textures)).first->second;
}

SpritePtr Resources::LoadSprite(std::string_view path) {
    path = Trimmed(path);
    SpritePtr sprite = FindSingle(path);
    if (!sprite) Log::Warning("resources: no sprite at \"" + std::string(path) + "\"");
    return sprite;
}

TexturePtr Resources::LoadTexture(std::string_view path) {
    SpritePtr s = LoadSprite(path);
    return s ? s->texture : nullptr;
}

// Makers are kept, so every path can be loaded again. List references returned earlier become
// invalid. The three caches go together, or old textures would be paired with newly made sprites.
void Resources::Clear() {
    ResourceCache& c = Cache();
    c.spriteSets.clear();
    c.textureSets.clear();
    c.singles.clear();
}

}  // namespace platform
