/*
 * Reads the default framebuffer into memory, turns it upright, makes it opaque and encodes it as a
 * PNG. It needs the GL context current on the calling thread, and leaves framebuffer 0 bound.
 */
#include "platform/app/Screenshot.h"

#include <algorithm>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

namespace platform {

void ReadFramePixels(int width, int height, std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<uint8_t> upsideDown(rgba.size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    // GL's rows run bottom-up.
    size_t row = static_cast<size_t>(width) * 4;
    // With a height of 4, output row 0 is copied from GL row 3.
    for (int y = 0; y < height; ++y)
        std::copy_n(upsideDown.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    // The alpha left in the framebuffer by drawing would show up as see-through areas in the PNG.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool WriteScreenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> pixels;
    ReadFramePixels(width, height, pixels);
    int ok = stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    if (!ok) {
        Log::Error("could not write screenshot " + path);
        return false;
    }
    Log::Info("screenshot " + path);
    return true;
}

}  // namespace platform
