#pragma once
// Reads the frame just drawn (the default framebuffer's back buffer) and writes it as a PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

bool WriteScreenshot(const std::string& path, int width, int height);
// The frame as RGBA bytes, rows from the top of the screen down (tests read pixels with it).
void ReadFramePixels(int width, int height, std::vector<uint8_t>& rgba);

}  // namespace platform
