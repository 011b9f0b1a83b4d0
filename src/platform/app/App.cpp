#include "platform/app/App.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include "platform/app/BrowserLoop.h"
#include "platform/app/BrowserPage.h"
#endif
#include "platform/app/RenderBench.h"
#include "platform/app/RenderScaleChooser.h"
#include "platform/app/Screenshot.h"
#include "platform/app/SdlAudioBackend.h"
#include "platform/app/DeviceShare.h"
#include "platform/app/SdlHaptics.h"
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

// The window and its GL context: ES 3.0 first, desktop 3.3 core when ES is not offered.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool Open(const AppOptions& o) {
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.hiddenWindow) flags |= SDL_WINDOW_HIDDEN;
#ifdef __ANDROID__
        flags |= SDL_WINDOW_FULLSCREEN;  // the whole screen, system bars hidden
#endif
        struct Attempt { int profile, major, minor; const char* name; };
        Attempt attempts[] = {
            {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
            {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
        };
        // SPLASHDASH_GL=core tries the desktop context first (to check that path on one machine).
        if (const char* want = SDL_getenv("SPLASHDASH_GL"); want && std::string_view(want) == "core")
            std::swap(attempts[0], attempts[1]);
        for (auto& a : attempts) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            // The 3D scene has a target of its own with a depth buffer; the window only ever
            // gets the scene's upscale and the UI, so it needs no depth of its own.
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
            if (!window) {
                Log::Warning(std::string("window with ") + a.name + " failed: " + SDL_GetError());
                continue;
            }
            context = SDL_GL_CreateContext(window);
            if (context) {
                SDL_GL_MakeCurrent(window, context);
                if (render::LoadGl(SDL_GL_GetProcAddress)) {
                    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
                    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
                    Log::Info(std::string("GL: ") + (v ? v : "?") + " on " + (r ? r : "?"));
                    return true;
                }
                SDL_GL_DeleteContext(context);
                context = nullptr;
            } else {
                Log::Warning(std::string(a.name) + " context failed: " + SDL_GetError());
            }
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        return false;
    }
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

// Mouse and fingers into the input model. Positions: pixels, origin bottom-left.
class PointerRouter {
public:
    void SetScale(float sx, float sy, int drawableHeight) {
        scaleX_ = sx;
        scaleY_ = sy;
        height_ = drawableHeight;
    }
    Vector2 FromWindow(int x, int y) const {
        return {static_cast<float>(x) * scaleX_, static_cast<float>(height_) - static_cast<float>(y) * scaleY_};
    }
    Vector2 FromNormalized(float x, float y, int width) const {
        return {x * static_cast<float>(width), static_cast<float>(height_) - y * static_cast<float>(height_)};
    }
    // SDL finger ids are 64-bit; the input model wants small ints. 0 is the mouse.
    int FingerSlot(SDL_FingerID id, bool create) {
        for (int i = 0; i < kSlots; ++i)
            if (used_[i] && fingers_[i] == id) return i + 1;
        if (!create) return -1;
        for (int i = 0; i < kSlots; ++i)
            if (!used_[i]) {
                used_[i] = true;
                fingers_[i] = id;
                return i + 1;
            }
        return -1;
    }
    void Release(int slot) {
        if (slot >= 1 && slot <= kSlots) used_[slot - 1] = false;
    }
    void CancelAll() {
        if (mouseDown) Input::PointerCancel(0);
        mouseDown = false;
        for (int i = 0; i < kSlots; ++i)
            if (used_[i]) {
                Input::PointerCancel(i + 1);
                used_[i] = false;
            }
    }
    bool mouseDown = false;

private:
    static constexpr int kSlots = 9;
    SDL_FingerID fingers_[kSlots] = {};
    bool used_[kSlots] = {};
    float scaleX_ = 1, scaleY_ = 1;
    int height_ = 0;
};

struct LoopState {
    bool running = true;
    bool background = false;
    int width = 0, height = 0;
};

void WaitForGpu() {
#ifdef __EMSCRIPTEN__
    // WebGL's finish does not wait; reading a pixel back does.
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
#else
    glFinish();
#endif
}

bool WentToBackground(const SDL_WindowEvent& w) {
#ifdef __EMSCRIPTEN__
    // A browser tab that is hidden (another tab, the phone's home screen) is in the background.
    if (w.event == SDL_WINDOWEVENT_HIDDEN) return true;
#endif
    return w.event == SDL_WINDOWEVENT_MINIMIZED;
}

void HandleEvent(const SDL_Event& e, LoopState& s, PointerRouter& pointers, render::Renderer& renderer, SDL_Window* window,
                 const AppHooks& hooks) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
#ifndef __EMSCRIPTEN__
            // A page being left says so too, yet it may come back from the browser's page cache
            // with its loop where it was: there the loop plays on (the page saves as it hides).
            s.running = false;
#endif
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            if (!s.background) {
                s.background = true;
                pointers.CancelAll();
                Audio::backend().SetPaused(true);
                if (hooks.onEnterBackground) hooks.onEnterBackground();
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (s.background) {
                s.background = false;
                Audio::backend().SetPaused(false);
                if (hooks.onEnterForeground) hooks.onEnterForeground();
            }
            break;
        case SDL_WINDOWEVENT:
            if (WentToBackground(e.window) && !s.background) {
                s.background = true;
                pointers.CancelAll();
                Audio::backend().SetPaused(true);
                if (hooks.onEnterBackground) hooks.onEnterBackground();
            } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) && s.background) {
                s.background = false;
                Audio::backend().SetPaused(false);
                if (hooks.onEnterForeground) hooks.onEnterForeground();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = 0, h = 0, ww = 0, wh = 0;
                SDL_GL_GetDrawableSize(window, &w, &h);
                SDL_GetWindowSize(window, &ww, &wh);
                if (w > 0 && h > 0) {
                    s.width = w;
                    s.height = h;
                    renderer.Resize(w, h);
                    Screen::SetSize(w, h);
                    pointers.SetScale(ww > 0 ? static_cast<float>(w) / ww : 1.0f, wh > 0 ? static_cast<float>(h) / wh : 1.0f, h);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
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
            int slot = pointers.FingerSlot(e.tfinger.fingerId, true);
            if (slot > 0) Input::PointerDown(slot, pointers.FromNormalized(e.tfinger.x, e.tfinger.y, s.width));
            break;
        }
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int slot = pointers.FingerSlot(e.tfinger.fingerId, false);
            if (slot > 0) Input::PointerMove(slot, pointers.FromNormalized(e.tfinger.x, e.tfinger.y, s.width));
            break;
        }
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int slot = pointers.FingerSlot(e.tfinger.fingerId, false);
            if (slot > 0) {
                Input::PointerUp(slot, pointers.FromNormalized(e.tfinger.x, e.tfinger.y, s.width));
                pointers.Release(slot);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                if (!e.key.repeat) Input::BackKeyPressed();
            } else if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
                renderer.showStats = !renderer.showStats;
            } else if (UiSystem::focusedInputField()) {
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

// What the render scale chooser is fed for a frame that drew the scene. Natively the frame's own
// work, from its start to its swap (the loop sleeps out the rest of the frame). A browser's GL
// runs on after the frame's call returns, so its work time would leave the GPU out: there it is
// the time from one animation frame to the next — what the page really delivers — credited to
// the frame before.
class FrameClock {
public:
    using Clock = std::chrono::steady_clock;
    // True with `ms` and the scale it was drawn at when a frame's time is known.
    bool Measure([[maybe_unused]] Clock::time_point start, [[maybe_unused]] Clock::time_point end, bool sceneDrawn, float scale,
                 float& ms, float& msScale) {
#ifdef __EMSCRIPTEN__
        bool known = previousDrawn_;
        ms = std::chrono::duration<float, std::milli>(start - previousStart_).count();
        msScale = previousScale_;
        previousDrawn_ = sceneDrawn;
        previousStart_ = start;
        previousScale_ = scale;
        return known;
#else
        ms = std::chrono::duration<float, std::milli>(end - start).count();
        msScale = scale;
        return sceneDrawn;
#endif
    }

private:
#ifdef __EMSCRIPTEN__
    bool previousDrawn_ = false;
    Clock::time_point previousStart_{};
    float previousScale_ = 1.0f;
#endif
};

// One timed frame into the chooser: its first look from the first frames, then its watch.
void FeedChooser(RenderScaleChooser& chooser, render::Renderer& renderer, float ms, float msScale, int screenHeight,
                 const AppHooks& hooks) {
    if (!chooser.done()) {
        bool chosen = chooser.Feed(ms, msScale, screenHeight);
        renderer.renderScale = chooser.scale();  // a trial scale while it looks again
        if (!chosen) return;
        Log::Info("render scale " + std::to_string(chooser.chosen()) + " from the first frames");
    } else {
        double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        float before = renderer.renderScale;
        if (!chooser.Watch(ms, msScale, screenHeight, now)) return;
        renderer.renderScale = chooser.scale();
        Log::Info("render scale " + std::to_string(chooser.scale()) + (chooser.scale() < before ? ": frames ran long" : ": frames had room"));
    }
    if (hooks.onRenderScaleChosen) hooks.onRenderScaleChosen(chooser.scale());
}

}  // namespace

bool ParseScreenshotArgument(std::string_view argument, std::pair<float, std::string>& out) {
    size_t colon = argument.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= argument.size()) {
        Log::Error("--screenshot wants TIME:FILE.png, got \"" + std::string(argument) + "\"");
        return false;
    }
    std::string number(argument.substr(0, colon));
    char* end = nullptr;
    float t = std::strtof(number.c_str(), &end);
    if (!end || *end != '\0' || !(t >= 0.0f) || t > 86400.0f) {
        Log::Error("--screenshot time must be a number of seconds, got \"" + number + "\"");
        return false;
    }
    out = {t, std::string(argument.substr(colon + 1))};
    return true;
}

int RunApp(Scene& scene, const AppOptions& options, const AppHooks& hooks) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A phone keeps the game upright; without this SDL lets a resizable window turn freely.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    int exitCode = 0;
    {
        Window window;
        if (!window.Open(options)) {
            Log::Error("no GL context (tried OpenGL ES 3.0 and OpenGL 3.3 core)");
            SDL_Quit();
            return 1;
        }
        // Frames are paced by the loop, never by vsync.
        SDL_GL_SetSwapInterval(0);

        LoopState state;
        SDL_GL_GetDrawableSize(window.window, &state.width, &state.height);
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(window.window, &windowW, &windowH);
        PointerRouter pointers;
        pointers.SetScale(windowW > 0 ? static_cast<float>(state.width) / windowW : 1.0f,
                          windowH > 0 ? static_cast<float>(state.height) / windowH : 1.0f, state.height);
        Screen::SetSize(state.width, state.height);

        render::Renderer renderer;
        if (!renderer.Init(state.width, state.height)) {
            Log::Error("the renderer could not start (a shader failed; see above)");
            SDL_Quit();
            return 1;
        }
        renderer.renderScale = options.renderScale;
        if (options.sceneSamples > 0) renderer.sceneSamples = options.sceneSamples;
#ifdef __EMSCRIPTEN__
        Haptics::SetBackend(std::make_unique<BrowserHaptics>());
#else
        Haptics::SetBackend(std::make_unique<SdlHaptics>());
#endif
        Share::SetBackend(std::make_unique<DeviceShare>());

        if (hooks.onReady) hooks.onReady(scene);

        // With screenshots or a bench, frames are exactly 1/60 s and run as fast as they can.
        std::vector<std::pair<float, std::string>> shots = options.screenshots;
        std::sort(shots.begin(), shots.end(), [](auto& a, auto& b) { return a.first < b.first; });
        size_t nextShot = 0;
        bool fixedStep = !shots.empty() || options.benchRenderFrames > 0;
        std::optional<RenderBench> bench;
        if (options.benchRenderFrames > 0)
            bench.emplace(options.benchRenderFrames, state.width, state.height, options.benchPhoneSize, options.renderScale,
                          options.autoRenderScale);
        bool benchPrinted = false;
        // Outside the bench the first frames of the scene choose the scale, and later ones keep it.
        RenderScaleChooser chooser;
#ifdef __EMSCRIPTEN__
        chooser.SetDisplayPaced(true);  // timed by the page's animation frames (FrameClock)
#endif
        bool choosing = options.autoRenderScale && !bench;
        FrameClock frameClock;
        auto resize = [&](int width, int height) {
            SDL_SetWindowSize(window.window, width, height);
            SDL_GL_GetDrawableSize(window.window, &state.width, &state.height);
            renderer.Resize(state.width, state.height);
            Screen::SetSize(state.width, state.height);
        };

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        long frames = 0;
        bool textInput = false;
        // One frame; false once the app should stop.
        auto frame = [&]() -> bool {
            if (!state.running || Application::quitRequested) return false;
#ifdef __EMSCRIPTEN__
            Application::leaveRequested = false;  // the page stays, and the game with it
#else
            if (Application::leaveRequested) return false;
#endif
            SDL_Event e;
            while (SDL_PollEvent(&e)) HandleEvent(e, state, pointers, renderer, window.window, hooks);
            if (!state.running) return false;
#ifdef __EMSCRIPTEN__
            browser_page::KeepSafeArea();  // a resize above reset it
#endif

            // Text entry follows the focused input field.
            bool wantText = UiSystem::focusedInputField() != nullptr;
            if (wantText != textInput) {
                textInput = wantText;
                if (wantText) SDL_StartTextInput();
                else SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
                browser_page::FollowTextInput(UiSystem::focusedInputField(), state.height);
#endif
            }

            int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
            [[maybe_unused]] double frameSeconds = 1.0 / rate;
            auto frameStart = Clock::now();
            float dt = fixedStep ? 1.0f / 60.0f : static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
            last = frameStart;

            // The sound device opens once the first frame is on screen, past the start of the
            // second, so its wait (a tenth of a second where the system has no device to offer)
            // lands in the game's first timed wait instead of before the first picture.
            if (frames == 1 && options.audio) {
                if (auto audio = SdlAudioBackend::Open()) Audio::SetBackend(std::move(audio));
            }
            scene.Frame(dt);
            auto sceneDone = Clock::now();
            ++frames;
            bool benchRunning = bench && scene.time().unscaledTime >= options.benchSkipSeconds;
            if (benchRunning) {
                const RenderBench::Size& size = bench->current();
                if (size.width != state.width || size.height != state.height) resize(size.width, size.height);
                renderer.renderScale = size.scale;
            }
            float scaleDrawn = renderer.renderScale;
            bool drawn = !state.background || fixedStep;
            if (drawn) {
                renderer.Render(scene);
                if (hooks.onFrameRendered) hooks.onFrameRendered(scene);
                while (nextShot < shots.size() && scene.time().unscaledTime + 1e-6 >= shots[nextShot].first) {
                    WriteScreenshot(shots[nextShot].second, state.width, state.height);
                    ++nextShot;
                }
                SDL_GL_SwapWindow(window.window);
            }
            bool sceneDrawn = drawn && renderer.stats().sceneDrawn;
            if (benchRunning) {
                WaitForGpu();  // software GL finishes its work here: count it in the frame
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
                double sceneMs = std::chrono::duration<double, std::milli>(sceneDone - frameStart).count();
                if (!bench->Record(ms, sceneMs, renderer.stats(), sceneDrawn, scaleDrawn)) {
                    benchPrinted = bench->Print();
                    return false;
                }
            }
            if (choosing) {
                float ms = 0.0f, msScale = scaleDrawn;
                bool timed = frameClock.Measure(frameStart, Clock::now(), sceneDrawn, scaleDrawn, ms, msScale);
                if (timed && (!hooks.renderScaleMayChange || hooks.renderScaleMayChange())) FeedChooser(chooser, renderer, ms, msScale, state.height, hooks);
            }
            if (!shots.empty() && nextShot >= shots.size() && options.quitAfterScreenshots && options.benchRenderFrames <= 0) return false;
            if (options.maxFrames > 0 && frames >= options.maxFrames) return false;

#ifndef __EMSCRIPTEN__
            if (!fixedStep) {
                // Pace to the target rate: sleep most of the wait, spin the last millisecond.
                double target = frameSeconds;
                if (state.background) target = 0.1;
                auto deadline = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(target));
                auto now = Clock::now();
                if (deadline - now > std::chrono::milliseconds(2)) std::this_thread::sleep_for(deadline - now - std::chrono::milliseconds(1));
                while (Clock::now() < deadline) std::this_thread::yield();
            }
#endif
            return true;
        };
        // Last steps once the frames stop: save, the bench's verdict, the devices closed.
        auto finish = [&] {
            if (hooks.onQuit) hooks.onQuit();

            if (bench && !benchPrinted) {
                Log::Error("render bench measured no frames");
                exitCode = 1;
            }
            if (nextShot < shots.size()) {
                Log::Error("the app stopped before every screenshot was taken");
                exitCode = 1;
            }
            if (textInput) SDL_StopTextInput();
            // The devices go before SDL does.
            Audio::SetBackend(nullptr);
            Haptics::SetBackend(nullptr);
            Share::SetBackend(nullptr);
        };
#ifdef __EMSCRIPTEN__
        // The browser owns the loop: this call never comes back (the locals above stay).
        RunBrowserLoop(frame, finish, fixedStep, [&] {
            SDL_Event hidden{};
            hidden.type = SDL_WINDOWEVENT;
            hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
            HandleEvent(hidden, state, pointers, renderer, window.window, hooks);
        });
#endif
        while (frame()) {
        }
        finish();
    }
    SDL_Quit();
    return exitCode;
}

}  // namespace platform
