/*
 * Runs the game one frame at a time for an outer loop that owns the timing. Open brings up SDL,
 * the window, the renderer and the optional tools. After that the loop calls Step until it returns
 * false, with WaitForNextFrame between steps where it has to pace itself, and Close comes last.
 * Step drains the events, advances the scene, draws it and reports the frame's timing to the
 * tools. Differences between platforms come in through the AppEdge given to Open, so the code here
 * branches on its fields and not on the build target.
 */
#include "platform/app/AppFrame.h"

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <SDL.h>

#include "platform/app/DeviceShare.h"
#include "platform/app/GlWindow.h"
#include "platform/app/PointerRouter.h"
#include "platform/app/RenderBenchHook.h"
#include "platform/app/RenderScaleHook.h"
#include "platform/app/ScreenshotHook.h"
#include "platform/app/SdlAudioBackend.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "platform/services/Haptics.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// What a frame that only waits behind the loading overlay may take, the renderer's warm-up
// included: the game's clock counts frames of up to 1/3 s in full, so the wait loses nothing.
constexpr std::chrono::duration<double, std::milli> kWaitingFrameShare{150.0};

}  // namespace

// Members are destroyed in reverse order of declaration, so the renderer goes before the window
// that holds its GL context. Keep the window declared first.
struct AppFrame::Devices {
    GlWindow window;
    PointerRouter pointers;
    std::optional<render::Renderer> renderer;  // made once the GL context is current
};

// Nothing is opened here: the renderer stays empty until Open, which can report failure.
AppFrame::AppFrame(Scene& scene, const AppOptions& options, const AppHooks& hooks)
    : scene_(scene), options_(options), hooks_(hooks), devices_(std::make_unique<Devices>()) {}

// Also cleans up after an Open that stopped halfway: SDL_Quit runs only if SDL_Init had succeeded.
AppFrame::~AppFrame() {
    devices_.reset();  // the renderer's GL objects go while the context is there, the window after
    if (sdlStarted_) SDL_Quit();
}

// Valid only once Open has made the renderer; before that it would dereference an empty optional.
render::Renderer& AppFrame::renderer() { return *devices_->renderer; }

// Each step needs the one before it: hints before SDL_Init, the window before the renderer. The
// haptics and share backends are set only after the last step that can fail, so a false return
// leaves neither of them installed.
bool AppFrame::Open(AppEdge edge) {
    edge_ = std::move(edge);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A phone keeps the game upright; without this SDL lets a resizable window turn freely.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    Devices& d = *devices_;
    if (!d.window.Open(options_.title, options_.width, options_.height, options_.hiddenWindow, edge_.windowFlags)) {
        Log::Error("no GL context (tried OpenGL ES 3.0 and OpenGL 3.3 core)");
        return false;
    }
    // Frames are paced by the loop, never by vsync.
    SDL_GL_SetSwapInterval(0);
    // The drawable is counted in pixels, the window in the system's own units. On a high-density
    // screen a 540 wide window may have a 1080 wide drawable, which gives a pointer scale of 2.
    SDL_GL_GetDrawableSize(d.window.window(), &width_, &height_);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(d.window.window(), &windowW, &windowH);
    d.pointers.SetScale(windowW > 0 ? static_cast<float>(width_) / windowW : 1.0f, windowH > 0 ? static_cast<float>(height_) / windowH : 1.0f,
                        height_);
    Screen::SetSize(width_, height_);
    d.renderer.emplace();
    if (!d.renderer->Init(width_, height_)) {
        Log::Error("the renderer could not start (a shader failed; see above)");
        return false;
    }
    d.renderer->renderScale = options_.renderScale;
    if (options_.sceneSamples > 0) d.renderer->sceneSamples = options_.sceneSamples;
    if (edge_.haptics) Haptics::SetBackend(std::move(edge_.haptics));
    Share::SetBackend(std::make_unique<DeviceShare>());

    if (hooks_.onReady) hooks_.onReady(scene_);
    AddToolHooks();
    // Taken after onReady, so the time spent building the scene does not count as the first
    // frame's step.
    last_ = Clock::now();
    return true;
}

// The bench, the screenshots and the scale chooser, as the options ask. The order is the order
// they see each frame in: the bench sets the size before the chooser would look at it.
void AppFrame::AddToolHooks() {
    const bool bench = options_.benchRenderFrames > 0;
    if (bench) tools_.push_back(std::make_unique<RenderBenchHook>(options_, width_, height_));
    // Outside the bench the first frames of the scene choose the scale and later ones keep it
    // (the bench's sizes choose their own).
    if (options_.autoRenderScale && !bench) tools_.push_back(std::make_unique<RenderScaleHook>(hooks_, edge_.timeBetweenFrames));
    // With a bench running, the last screenshot must not end the app before the bench has its
    // frames.
    if (!options_.screenshots.empty())
        tools_.push_back(std::make_unique<ScreenshotHook>(options_.screenshots, options_.quitAfterScreenshots && !bench));
    // One tool asking for fixed steps is enough to switch the whole app to them.
    for (const auto& tool : tools_) fixedStep_ = fixedStep_ || tool->WantsFixedStep();
}

// Returns false when no further frame should run; the caller then goes on to Close.
bool AppFrame::Step() {
    if (!running_ || Application::quitRequested) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Checked again because an event just handled may have asked to quit.
    if (!running_) return false;
    if (edge_.eventsHandled) edge_.eventsHandled();

    // Text entry follows the focused input field.
    const InputField* focused = UiSystem::focusedInputField();
    // Acts only when focus changes between no field and some field, so SDL's text input is not
    // restarted on each frame.
    if ((focused != nullptr) != textInput_) {
        textInput_ = focused != nullptr;
        if (textInput_) SDL_StartTextInput();
        else SDL_StopTextInput();
        if (edge_.followTextInput) edge_.followTextInput(focused, height_);
    }

    ShownFrame shown;
    // WaitForNextFrame counts from this moment too, so the frame's work is part of its period and
    // not added to it.
    frameStart_ = shown.start = Clock::now();
    float dt = fixedStep_ ? 1.0f / 60.0f : static_cast<float>(std::chrono::duration<double>(frameStart_ - last_).count());
    last_ = frameStart_;
    // The sound device opens once the first frame is on screen, past the start of the second,
    // so its wait (a tenth of a second where the system has no device to offer) lands in the
    // game's first timed wait instead of before the first picture.
    if (frames_ == 1 && options_.audio) {
        if (auto audio = SdlAudioBackend::Open()) Audio::SetBackend(std::move(audio));
    }
    scene_.Frame(dt);
    shown.sceneDone = Clock::now();
    ++frames_;

    render::Renderer& r = renderer();
    // Tools may change the window size or the render scale here, so the scale is read only
    // afterwards.
    for (const auto& tool : tools_) tool->BeforeDraw(*this);
    shown.scaleDrawn = r.renderScale;
    // In the background the scene still advances but nothing is drawn. Fixed-step runs draw
    // regardless, since their tools need the frames.
    const bool drawn = !background_ || fixedStep_;
    if (drawn) {
        r.Render(scene_);
        // What is left of the share: 40 ms into the frame, 150 - 40 leaves 110 ms. It is negative
        // when the frame has already overrun.
        if (r.stats().waited && hooks_.whileWaiting) hooks_.whileWaiting(kWaitingFrameShare - (Clock::now() - frameStart_));
        if (hooks_.onFrameRendered) hooks_.onFrameRendered(scene_);
        // Runs before the swap, while the finished picture is still in the back buffer.
        for (const auto& tool : tools_) tool->Drawn(*this);
        SDL_GL_SwapWindow(devices_->window.window());
    }
    // Without a Render call the stats still describe an earlier frame, hence the check on drawn.
    shown.sceneDrawn = drawn && r.stats().sceneDrawn;
    // The time between two starts belongs to the earlier frame. If one starts at 0 ms and the next
    // at 17 ms, the second Step reports 17 ms with the first one's scale and drawn flag, then
    // stores its own for the step after.
    if (edge_.timeBetweenFrames) {
        shown.measured = previousDrawn_;
        shown.ms = std::chrono::duration<float, std::milli>(frameStart_ - previousStart_).count();
        shown.msScale = previousScale_;
        previousDrawn_ = shown.sceneDrawn;
        previousStart_ = frameStart_;
        previousScale_ = shown.scaleDrawn;
    } else {
        shown.measured = shown.sceneDrawn;
        shown.ms = std::chrono::duration<float, std::milli>(Clock::now() - frameStart_).count();
        shown.msScale = shown.scaleDrawn;
    }

    bool more = true;
    // The call stands left of the && so that each tool sees the frame even after another has asked
    // to stop.
    for (const auto& tool : tools_) more = tool->Shown(*this, shown) && more;
    return more && !(options_.maxFrames > 0 && frames_ >= options_.maxFrames);
}

void AppFrame::WaitForNextFrame() const {
    if (fixedStep_) return;
    // Sleep most of the wait, spin the last millisecond.
    int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    double target = background_ ? 0.1 : 1.0 / rate;
    auto deadline = frameStart_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(target));
    auto now = Clock::now();
    if (deadline - now > std::chrono::milliseconds(2)) std::this_thread::sleep_for(deadline - now - std::chrono::milliseconds(1));
    while (Clock::now() < deadline) std::this_thread::yield();
}

// onQuit comes first, while the backends are still in place. Each tool is then asked to finish,
// and a single failure makes the exit code 1.
int AppFrame::Close() {
    if (hooks_.onQuit) hooks_.onQuit();
    int exitCode = 0;
    for (const auto& tool : tools_)
        if (!tool->Finish()) exitCode = 1;
    if (textInput_) SDL_StopTextInput();
    // The devices go before SDL does.
    Audio::SetBackend(nullptr);
    Haptics::SetBackend(nullptr);
    Share::SetBackend(nullptr);
    return exitCode;
}

// The system may not grant the size asked for, so the real one is read back.
void AppFrame::Resize(int width, int height) {
    SDL_SetWindowSize(devices_->window.window(), width, height);
    DrawableResized();
}

void AppFrame::WaitForGpu() const {
    // A pixel can be read only once the drawing before it is done, so the read itself is the wait;
    // its value is not used.
    if (edge_.finishByReadback) {
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    } else {
        glFinish();
    }
}

void AppFrame::SetInsets(int left, int top, int right, int bottom) {
    // The system's word, yet a negative inset would push the safe area off the screen: none.
    int insets[4] = {std::max(left, 0), std::max(top, 0), std::max(right, 0), std::max(bottom, 0)};
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        changed = changed || insets_[i] != insets[i];
        insets_[i] = insets[i];
    }
    // Repeated reports of the same insets leave the screen alone.
    if (changed) ApplySafeArea();
}

// Insets are in pixels, in the order left, top, right, bottom. On a 1080x1920 drawable with 90 at
// the top and 40 at the bottom, the safe area starts at y 40 and is 1790 high.
void AppFrame::ApplySafeArea() {
    if (insets_[0] == 0 && insets_[1] == 0 && insets_[2] == 0 && insets_[3] == 0) {
        Screen::SetSize(width_, height_);  // back to the whole screen
        return;
    }
    // Screen rectangles start at the bottom left.
    Screen::SetSafeArea(Rect(static_cast<float>(insets_[0]), static_cast<float>(insets_[3]),
                             static_cast<float>(width_ - insets_[0] - insets_[2]), static_cast<float>(height_ - insets_[1] - insets_[3])));
}

void AppFrame::DrawableResized() {
    SDL_Window* window = devices_->window.window();
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    SDL_GetWindowSize(window, &ww, &wh);
    // An empty drawable keeps the last good size, so the renderer is never resized to nothing.
    if (w <= 0 || h <= 0) return;
    width_ = w;
    height_ = h;
    renderer().Resize(w, h);
    Screen::SetSize(w, h);
    devices_->pointers.SetScale(ww > 0 ? static_cast<float>(w) / ww : 1.0f, wh > 0 ? static_cast<float>(h) / wh : 1.0f, h);
    // SetSize has just made the whole screen safe again, so insets that are set must be applied
    // once more.
    if (insets_[0] || insets_[1] || insets_[2] || insets_[3]) ApplySafeArea();
}

void AppFrame::SetBackground(bool background) {
    // SDL sends both a "will enter" and a "did enter" background event; this lets the pause and
    // the hook run once per change.
    if (background == background_) return;
    background_ = background;
    // Presses are cancelled because their release may not arrive while the app is away.
    if (background) devices_->pointers.CancelAll();
    Audio::backend().SetPaused(background);
    if (background && hooks_.onEnterBackground) hooks_.onEnterBackground();
    if (!background && hooks_.onEnterForeground) hooks_.onEnterForeground();
}

void AppFrame::HandleEvent(const SDL_Event& e) {
    PointerRouter& pointers = devices_->pointers;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Where these events do not end the frames, Application::quitRequested still does.
            if (edge_.quitEventsEndFrames) running_ = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetBackground(false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || (edge_.hiddenIsBackground && e.window.event == SDL_WINDOWEVENT_HIDDEN))
                SetBackground(true);
            else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) && background_)
                SetBackground(false);
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                DrawableResized();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also turns touches into mouse events; those are dropped here, or one tap would
            // count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointers.mouseDown = true;
            Input::PointerDown(0, pointers.FromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !pointers.mouseDown) break;
            Input::PointerMove(0, pointers.FromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointers.mouseDown) break;
            pointers.mouseDown = false;
            Input::PointerUp(0, pointers.FromWindow(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Only a finger going down may claim a slot. With none free the touch is ignored, and
            // its later moves and release find no slot either.
            int slot = pointers.FingerSlot(e.tfinger.fingerId, true);
            if (slot > 0) Input::PointerDown(slot, pointers.FromNormalized(e.tfinger.x, e.tfinger.y, width_));
            break;
        }
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int slot = pointers.FingerSlot(e.tfinger.fingerId, false);
            if (slot > 0) Input::PointerMove(slot, pointers.FromNormalized(e.tfinger.x, e.tfinger.y, width_));
            break;
        }
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int slot = pointers.FingerSlot(e.tfinger.fingerId, false);
            if (slot > 0) {
                // The release is reported before the slot is freed, since the slot number is the
                // pointer's identity.
                Input::PointerUp(slot, pointers.FromNormalized(e.tfinger.x, e.tfinger.y, width_));
                pointers.Release(slot);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                // Key repeats are skipped, so holding the key goes back only once.
                if (!e.key.repeat) Input::BackKeyPressed();
            } else if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
                renderer().showStats = !renderer().showStats;
            } else if (UiSystem::focusedInputField()) {
                // Only editing keys are handled here; typed characters arrive through
                // SDL_TEXTINPUT.
                if (e.key.keysym.sym == SDLK_BACKSPACE) UiSystem::Backspace();
                else if (e.key.keysym.sym == SDLK_a && (e.key.keysym.mod & KMOD_CTRL)) UiSystem::SelectAll();
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) UiSystem::Submit();
            }
            break;
        case SDL_TEXTINPUT:
            if (UiSystem::focusedInputField()) UiSystem::TextInput(e.text.text);
            break;
        default:
            break;
    }
}

}  // namespace platform
