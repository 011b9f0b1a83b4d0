#pragma once
// The window and its GL context: ES 3.0 first, desktop 3.3 core when ES is not offered.
#include <cstdint>
#include <string>

struct SDL_Window;

namespace platform {

class GlWindow {
public:
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow();

    // `extraFlags` are SDL window flags a target adds (a phone's whole screen). False (logged)
    // when no context could be made.
    bool Open(const std::string& title, int width, int height, bool hidden, uint32_t extraFlags);
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace platform
