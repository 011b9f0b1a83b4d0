#pragma once
// The builders behind ModelLibrary, one per model kind, grouped by file: the runner
// (ModelsRunner.cpp), track props (ModelsProps.cpp) and scenery (ModelsScenery.cpp).
#include <string_view>

#include "platform/render/MeshBuilder.h"
#include "platform/render/ModelLibrary.h"

namespace platform::render {

using BuildModel = void (*)(MeshBuilder& b, int variant, Model& model);

struct ModelInfo {
    std::string_view kind;
    BuildModel build;
    int variants;  // distinct shapes; a renderer's variant is taken modulo this
};

// Every known kind, ending with an entry whose build is null.
const ModelInfo* ModelTable();
void BuildUnknownModel(MeshBuilder& b, int variant, Model& model);

// Builders by file.
void BuildRunner(MeshBuilder& b, int variant, Model& model);
void BuildRunnerFar(MeshBuilder& b, int variant, Model& model);  // the runner seen from afar
void BuildSmallTrampoline(MeshBuilder& b, int variant, Model& model);
void BuildBigTrampoline(MeshBuilder& b, int variant, Model& model);
void BuildTrampolineDisc(MeshBuilder& b, int variant, Model& model);
void BuildWallBox(MeshBuilder& b, int variant, Model& model);
void BuildObstacle(MeshBuilder& b, int variant, Model& model);
void BuildMovingObstacle(MeshBuilder& b, int variant, Model& model);
void BuildPowerup(MeshBuilder& b, int variant, Model& model);
void BuildBalloon(MeshBuilder& b, int variant, Model& model);
void BuildStartGate(MeshBuilder& b, int variant, Model& model);
void BuildFinishGate(MeshBuilder& b, int variant, Model& model);
void BuildFinishLine(MeshBuilder& b, int variant, Model& model);
void BuildStartLine(MeshBuilder& b, int variant, Model& model);
void BuildStartCover(MeshBuilder& b, int variant, Model& model);
void BuildPodium(MeshBuilder& b, int variant, Model& model);
void BuildShadow(MeshBuilder& b, int variant, Model& model);
void BuildLandingTarget(MeshBuilder& b, int variant, Model& model);
void BuildCrown(MeshBuilder& b, int variant, Model& model);
void BuildSpectator(MeshBuilder& b, int variant, Model& model);
void BuildDolphin(MeshBuilder& b, int variant, Model& model);
void BuildGull(MeshBuilder& b, int variant, Model& model);
void BuildIsland(MeshBuilder& b, int variant, Model& model);
void BuildPalm(MeshBuilder& b, int variant, Model& model);
void BuildRock(MeshBuilder& b, int variant, Model& model);
void BuildWaterRock(MeshBuilder& b, int variant, Model& model);
void BuildBuoy(MeshBuilder& b, int variant, Model& model);
void BuildLighthouse(MeshBuilder& b, int variant, Model& model);

}  // namespace platform::render
