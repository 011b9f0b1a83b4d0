#include "platform/app/Screenshot.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

namespace platform {

bool WriteScreenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; PNG's top-down.
    stbi_flip_vertically_on_write(1);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    int ok = stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    if (!ok) {
        Log::Error("could not write screenshot " + path);
        return false;
    }
    Log::Info("screenshot " + path);
    return true;
}

}  // namespace platform
