#pragma once
// Reads the frame just drawn (the default framebuffer's back buffer) and writes it as a PNG.
#include <string>

namespace platform {

bool WriteScreenshot(const std::string& path, int width, int height);

}  // namespace platform
