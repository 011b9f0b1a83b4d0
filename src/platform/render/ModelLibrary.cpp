#include "platform/render/ModelLibrary.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/ModelBuilders.h"

namespace platform::render {

const ModelInfo* ModelTable() {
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
        {{}, nullptr, 0},
    };
    return table;
}

void BuildUnknownModel(MeshBuilder& b, int, Model&) {
    b.paint = Paint::Tint();
    b.Box({0, 0.5f, 0}, {1, 1, 1});
}

namespace {
const ModelInfo unknownInfo{"unknown", BuildUnknownModel, 1};
}

ModelLibrary::ModelLibrary() {
    for (const ModelInfo* m = ModelTable(); m->build; ++m) kinds_[std::string(m->kind)].info = m;
}

ModelLibrary::~ModelLibrary() = default;

bool ModelLibrary::Knows(std::string_view kind) const { return kinds_.find(kind) != kinds_.end(); }

const Model& ModelLibrary::Get(std::string_view kind, int variant) {
    auto it = kinds_.find(kind);
    if (it == kinds_.end()) {
        Log::Warning("no model for kind \"" + std::string(kind) + "\": drawing a box");
        it = kinds_.emplace(std::string(kind), Kind{&unknownInfo, {}}).first;
    }
    Kind& k = it->second;
    int count = k.info->variants > 0 ? k.info->variants : 1;
    int v = ((variant % count) + count) % count;
    if (k.variants.size() < static_cast<size_t>(count)) k.variants.resize(static_cast<size_t>(count));
    auto& slot = k.variants[static_cast<size_t>(v)];
    if (!slot) {
        slot = std::make_unique<Model>();
        MeshBuilder b;
        k.info->build(b, v, *slot);
        // Bounding sphere around the box of the vertices.
        if (!b.vertices.empty()) {
            Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (auto& vx : b.vertices) {
                lo = {std::fmin(lo.x, vx.px), std::fmin(lo.y, vx.py), std::fmin(lo.z, vx.pz)};
                hi = {std::fmax(hi.x, vx.px), std::fmax(hi.y, vx.py), std::fmax(hi.z, vx.pz)};
            }
            slot->center = (lo + hi) * 0.5f;
            slot->radius = (hi - lo).magnitude() * 0.5f + slot->bob;
            if (slot->skinned) slot->radius += 0.8f;  // limbs swing out of the bind pose
        }
        slot->triangles = b.triangleCount();
        slot->mesh.Upload(b.vertices, b.indices);
    }
    return *slot;
}

}  // namespace platform::render
