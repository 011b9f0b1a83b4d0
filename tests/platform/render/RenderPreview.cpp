// Opens the renderer's test scene in a window: `splashdash-render-preview [--streaks]
// [--screenshot T:FILE.png] [--bench-render N]`. For looking at the renderer apart from the game.
#include <cstdlib>
#include <string_view>

#include "RenderTestScene.h"
#include "platform/app/App.h"
#include "platform/core/Scene.h"

int main(int argc, char** argv) {
    platform::AppOptions options;
    rendertest::RenderTestOptions scene;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--screenshot" && i + 1 < argc) {
            std::pair<float, std::string> shot;
            if (!platform::ParseScreenshotArgument(argv[++i], shot)) return 2;
            options.screenshots.push_back(shot);
        } else if (a == "--bench-render" && i + 1 < argc) {
            options.benchRenderFrames = std::atoi(argv[++i]);
        } else if (a == "--streaks") {
            scene.streaks = true;
        } else if (a == "--close") {
            scene.close = true;
        } else if (a == "--no-ui") {
            scene.ui = false;
        }
    }
    platform::Scene s;
    rendertest::BuildRenderTestScene(s, scene);
    return platform::RunApp(s, options);
}
