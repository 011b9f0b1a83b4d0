/*
 * Gives the renderer the game's drawable content: a table tying each model name to its builder,
 * then the runner's poses, then the particle styles.
 */
#include "content/GameModels.h"

#include "content/GameEffects.h"
#include "content/RunnerPoses.h"

namespace content {

using platform::render::ModelInfo;
using platform::render::ModelLibrary;

void RegisterRenderContent() {
    // The number is how many variants a kind has: obstacle's 3 matches BuildObstacle, which makes
    // a cone for 1, a bollard for 2 and a barrier otherwise. Two names may share a builder, as
    // powerup and bolt do. The table is static, so it outlasts the call that registers it.
    static const ModelInfo table[] = {
        {"runner", BuildRunner, 1},
        {"runnerFar", BuildRunnerFar, 1},
        {"smallTrampoline", BuildSmallTrampoline, 1},
        {"bigTrampoline", BuildBigTrampoline, 1},
        {"trampolineDisc", BuildTrampolineDisc, 1},
        {"wallBox", BuildWallBox, 1},
        {"obstacle", BuildObstacle, 3},
        {"movingObstacle", BuildMovingObstacle, 1},
        {"powerup", BuildPowerup, 1},
        {"bolt", BuildPowerup, 1},
        {"balloon", BuildBalloon, 1},
        {"startGate", BuildStartGate, 1},
        {"finishGate", BuildFinishGate, 1},
        {"finishLine", BuildFinishLine, 1},
        {"startLine", BuildStartLine, 1},
        {"startCover", BuildStartCover, 1},
        {"podium", BuildPodium, 1},
        {"shadow", BuildShadow, 1},
        {"landingTarget", BuildLandingTarget, 1},
        {"crown", BuildCrown, 1},
        {"spectator", BuildSpectator, 8},
        {"dolphin", BuildDolphin, 1},
        {"gull", BuildGull, 1},
        {"island", BuildIsland, 4},
        {"palm", BuildPalm, 3},
        {"rock", BuildRock, 4},
        {"waterRock", BuildWaterRock, 3},
        {"buoy", BuildBuoy, 2},
        {"lighthouse", BuildLighthouse, 1},
    };
    ModelLibrary::Register(table);
    RegisterRunnerPoses();
    RegisterEffectStyles();
}


}  // namespace content
