#pragma once
// What the last frame cost: shown by the F3 overlay and printed by the render bench.
#include <cstddef>

namespace platform::render {

struct RenderStats {
    int drawCalls = 0;
    size_t triangles = 0;
    int instances = 0;
    int particles = 0;
    int uploads = 0;     // textures, scene meshes and static batches sent to the GPU
    float cpuMs = 0.0f;  // time spent building and submitting the frame
    bool sceneDrawn = false;  // the 3D scene, not only the UI over a covered screen
    int samples = 0;          // the scene's samples per pixel (0: no scene drawn)
    // The game only waited behind the loading overlay (ScreenCover::waiting): the frame has
    // time to spare for work made ahead.
    bool waited = false;

    void Reset() { *this = RenderStats{}; }
};

}  // namespace platform::render
