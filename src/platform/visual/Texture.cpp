#include "platform/visual/Texture.h"

namespace platform {

// Widens both sides before multiplying, so the pixel count isn't computed in int.
Texture::Texture(std::string n, int w, int h, Color32 fill)
    : name(std::move(n)), width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

}  // namespace platform
