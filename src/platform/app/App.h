#pragma once
// The windowed game on a device: the game's main calls PrepareDevice, builds its scene and calls
// RunApp, which opens the window, the GL context, the sound and rumble devices and runs the
// frames (AppFrame) in the loop of the target the build is for: DesktopLoop.cpp,
// AndroidLoop.cpp or BrowserLoop.cpp.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Scene;

struct AppOptions {
    int width = 540;
    int height = 960;
    std::string title = "Splashdash";
    // (game time in seconds, PNG path): the frame shown at that time is written to the file.
    // With screenshots or a bench the app steps exact 1/60 s frames as fast as it can.
    std::vector<std::pair<float, std::string>> screenshots;
    bool quitAfterScreenshots = true;
    // Plays this many frames (after benchSkipSeconds of game time), prints one
    // {"event":"render_bench",...} line on stdout and quits.
    int benchRenderFrames = 0;
    float benchSkipSeconds = 0.0f;
    // Stop after this many frames (0: run until quit).
    long maxFrames = 0;
    bool hiddenWindow = false;
    bool audio = true;  // false: the silent backend stays in place
    float renderScale = 1.0f;  // the 3D scene's resolution as a fraction of the window's
    int sceneSamples = 0;      // the 3D scene's samples per pixel (0: the renderer's default)
    // Start from renderScale, measure the first seconds of frames and lower it if they run over
    // the budget (the bench does this at each of its sizes), then keep following the frames:
    // lower when they run long, higher when they have room.
    bool autoRenderScale = false;
    // After the bench at the window's size, measure again at a phone's 1080x1920.
    bool benchPhoneSize = true;
};

struct AppHooks {
    // Runs once the window, GL and rumble devices are up and before the first frame: where the
    // game builds its scene when it wants the real devices in place while it builds. (The sound
    // device opens during the second frame: until then sounds go to the silent backend.)
    std::function<void(Scene&)> onReady;
    // The app is going to the background (Android home button, desktop minimise): pause, save.
    std::function<void()> onEnterBackground;
    std::function<void()> onEnterForeground;
    // The window is closing or the OS ends the app: last chance to save.
    std::function<void()> onQuit;
    // Called after every frame's render, before the swap (tests read pixels here).
    std::function<void(Scene&)> onFrameRendered;
    // The render scale the first seconds of frames chose, and each later change (to start from
    // next time).
    std::function<void(float)> onRenderScaleChosen;
    // Whether a race runs now, asked once a frame (a browser keeps the screen awake while one does).
    std::function<bool()> raceRunning;
    // The page covers the game (a phone turned sideways in a browser): pause a running race.
    std::function<void()> onCovered;
    // False while the scale must hold (the picture holds still through GO): none is measured or made.
    std::function<bool()> renderScaleMayChange;
    // True once a race is on its way (its countdown) and while it runs: the render scale's first
    // look, if not done, ends then with what it has measured, so the race is drawn at one scale.
    std::function<bool()> raceComing;
    // A frame the game only waited behind its loading overlay, drawn with this much time left
    // of the share such a frame may take: for work made ahead of the moment it is needed.
    std::function<void(std::chrono::duration<double, std::milli>)> whileWaiting;
};

// Before the game reads its data: the device's language, and on a phone data/ read from the
// files packed in the app.
void PrepareDevice();

// Runs until the window closes, Application::Quit() is called, the screenshots are written or
// the bench is done. Returns the process exit code (non-zero when the window or GL failed).
// Application::Leave() (back past the last screen) stops the desktop's game too; a phone's goes
// to the background instead and a browser's page plays on.
int RunApp(Scene& scene, const AppOptions& options, const AppHooks& hooks = {});

// A save file was just written: where files need a step of their own to last (a browser's
// storage), it is taken. The game sets this as its save store's afterWrite.
void SaveWritten();

// Prints the game's state line when the page around the game asks for it (a browser's test can
// ask a running page only through its console). Where nothing can ask, it is not kept.
void SetStateReporter(std::function<void()> report);

// "T:FILE.png" → (T, FILE.png); false (and a log line) for a malformed argument.
bool ParseScreenshotArgument(std::string_view argument, std::pair<float, std::string>& out);

// The per-user folder for the save file (created if missing); empty when SDL has none.
std::string PrefPath(const std::string& organisation = "Splashdash", const std::string& application = "Splashdash");

// Reads the data folder through SDL, which on a phone opens the files packed in the app.
void ReadDataThroughSdl();

// The device's preferred languages, most preferred first ("de", "en", ...): two-letter codes.
std::vector<std::string> PreferredLanguages();

}  // namespace platform
