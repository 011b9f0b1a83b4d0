#pragma once
// Frame time of the current scene. deltaTime = unscaled frame time x timeScale.
#include <cstdint>

namespace platform {

struct TimeState {
    double time = 0.0;           // scaled seconds since the scene started
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    int64_t frameCount = 0;
};

class Time {
public:
    static constexpr float fixedDeltaTime = 1.0f / 60.0f;
    static constexpr float maxFrameTime = 1.0f / 3.0f;
    // The fixed steps a frame may take: enough for a frame of maxFrameTime at time scale 1.
    static constexpr int maxStepsPerFrame = static_cast<int>(maxFrameTime / fixedDeltaTime + 0.5f);

    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static int64_t frameCount();
};

// Settings a game asks of the device; the app reads them.
class Application {
public:
    static int targetFrameRate;
    static void Quit() { quitRequested = true; }
    static bool quitRequested;
    // The player backed out past the last screen. Where the game is an app of its own (desktop,
    // headless) it stops as on Quit; a browser tab has no app to quit, so the page plays on.
    static void Leave() { leaveRequested = true; }
    static bool leaveRequested;
};

}  // namespace platform
