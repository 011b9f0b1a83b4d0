#pragma once
// A small scene with one of everything the renderer draws, for looking at the renderer before
// (and apart from) the game: a road strip over the sea, sixteen runners, props, scenery,
// world text, particles and a UI panel. Used by the pixel tests and the preview app.
namespace platform {
class Scene;
}

namespace rendertest {

struct RenderTestOptions {
    bool ui = true;
    bool props = true;
    bool particles = true;
    bool streaks = false;
    bool close = false;  // the camera low beside the first runners
};

void BuildRenderTestScene(platform::Scene& scene, const RenderTestOptions& options = {});

// Where the pixel tests look (window 540x960, fixed camera).
constexpr int kTestWidth = 540;
constexpr int kTestHeight = 960;

}  // namespace rendertest
