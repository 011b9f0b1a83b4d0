#pragma once
// One frame of the windowed game, the same on every target: the window's events into the input
// model, Scene::Frame, the render, the frame hooks and the swap. Each target has a small file
// that opens the frame, runs it in the loop that target has and closes it (DesktopLoop.cpp,
// AndroidLoop.cpp, BrowserLoop.cpp; the build picks one). The render bench, the screenshots and
// the render scale chooser ride on the frame as FrameHooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/FrameHook.h"

union SDL_Event;

namespace platform {

class HapticsBackend;
class InputField;
class Scene;
namespace render {
class Renderer;
}

// What differs between the targets inside a frame; each target's loop file fills one in.
struct AppEdge {
    uint32_t windowFlags = 0;         // SDL window flags added to the window's own
    bool hiddenIsBackground = false;  // a hidden window (a browser tab) is in the background
    // A page being left says so as SDL's quit, yet it may come back from the browser's page
    // cache with its loop where it was: then quitting events do not end the frames (the page
    // saves as it hides).
    bool quitEventsEndFrames = true;
    // A browser's GL runs on after the frame's call returns, so a frame's work time would leave
    // the GPU out: there a frame's time is from its start to the next frame's (what the page
    // really delivers), credited to the frame before. Natively it is the frame's own work.
    bool timeBetweenFrames = false;
    bool finishByReadback = false;  // glFinish does not wait (WebGL); reading a pixel back does
    std::unique_ptr<HapticsBackend> haptics;
    // After the frame's events, before the game's frame (a browser keeps its page's safe area
    // over the resizes the events made).
    std::function<void()> eventsHandled;
    // The focused input field changed (nullptr: none); `drawableHeight` in pixels.
    std::function<void(const InputField*, int drawableHeight)> followTextInput;
};

class AppFrame {
public:
    using Clock = ShownFrame::Clock;

    AppFrame(Scene& scene, const AppOptions& options, const AppHooks& hooks);
    AppFrame(const AppFrame&) = delete;
    AppFrame& operator=(const AppFrame&) = delete;
    ~AppFrame();  // the renderer, the window, then SDL

    // SDL, the window, GL, the renderer, the rumble device and the hooks the options ask for,
    // then the game's onReady. False (logged) when any fails.
    bool Open(AppEdge edge);
    // One frame. False once the app should stop: the window closed, Application::Quit(), a hook
    // is done, or the frame cap is reached. (What Application::Leave() does is the loop's.)
    bool Step();
    // Sleeps out the rest of the frame at the game's target rate (a tenth of a second in the
    // background), nothing with fixed steps. For native loops; a browser paces its own frames.
    void WaitForNextFrame() const;
    // The frames have stopped: the game's onQuit, the hooks' verdicts, the devices closed.
    // Returns the process exit code.
    int Close();

    // An event as if it came from the queue (a browser's page-hidden call comes outside it).
    void HandleEvent(const SDL_Event& e);
    // The system's insets in pixels (bars, a notch): the screen's safe area, kept across resizes.
    void SetInsets(int left, int top, int right, int bottom);

    // For the hooks.
    Scene& scene() { return scene_; }
    render::Renderer& renderer();
    int width() const { return width_; }
    int height() const { return height_; }
    bool fixedStep() const { return fixedStep_; }  // frames of exactly 1/60 s, as fast as they go
    void Resize(int width, int height);  // the window, to `width` x `height` window points
    void WaitForGpu() const;             // until the GPU has finished the frame's work

private:
    struct Devices;
    void AddToolHooks();
    void SetBackground(bool background);
    void DrawableResized();
    void ApplySafeArea();

    Scene& scene_;
    const AppOptions& options_;
    const AppHooks& hooks_;
    AppEdge edge_;
    std::unique_ptr<Devices> devices_;
    std::vector<std::unique_ptr<FrameHook>> tools_;
    bool sdlStarted_ = false;
    bool running_ = true;
    bool background_ = false;
    bool fixedStep_ = false;
    bool textInput_ = false;
    int width_ = 0, height_ = 0;
    int insets_[4] = {};  // left, top, right, bottom
    long frames_ = 0;
    Clock::time_point last_{}, frameStart_{};
    // For timeBetweenFrames: the frame before this one.
    bool previousDrawn_ = false;
    Clock::time_point previousStart_{};
    float previousScale_ = 1.0f;
};

}  // namespace platform
