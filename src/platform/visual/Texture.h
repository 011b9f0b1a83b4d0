#pragma once
// A picture in memory: generated at start-up (flags, body patterns, emojis) or built by code.
// The renderer uploads it and re-uploads when `version` rises.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Point };

class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height, Color32 fill = {255, 255, 255, 255});

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // row 0 is the bottom row
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = true;
    bool anisotropic = false;  // sharper seen at a low angle (the road), where the GPU offers it
    uint32_t version = 1;

    Color32 GetPixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void SetPixel(int x, int y, Color32 c) { pixels[static_cast<size_t>(y) * width + x] = c; }
    void Apply() { ++version; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace platform
