#pragma once
// The game's procedural models, one builder per model kind, grouped by file: the runner
// (ModelsRunner.cpp), track props (ModelsProps.cpp) and scenery (ModelsScenery.cpp).
// RegisterRenderContent hands the table of kinds (GameModels.cpp) to the renderer's
// ModelLibrary, with the runner's poses (RunnerPoses.cpp) and the effects' looks (GameEffects.cpp).
#include "platform/render/MeshBuilder.h"
#include "platform/render/ModelLibrary.h"

namespace content {

using platform::render::MeshBuilder;
using platform::render::Model;

// Before the renderer starts.
void RegisterRenderContent();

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

}  // namespace content
