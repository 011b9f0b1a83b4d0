// Splashdash: the game. Headless for now: builds the scene and steps it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "scene/GameScene.h"

int main(int argc, char** argv) {
    long frames = 600;
    unsigned long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    }
    platform::Random::InitState(seed);
    platform::Scene scene;
    scene::BuildGameScene(scene, {SPLASHDASH_DATA_DIR});
    for (long f = 0; f < frames; ++f) scene.Frame(1.0f / 60.0f);
    return 0;
}
