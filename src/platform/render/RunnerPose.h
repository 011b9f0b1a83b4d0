#pragma once
// The runner's skeleton and its poses. Eleven rigid bones; each vertex of the runner model
// belongs to one bone. A pose is a local rotation per bone plus a root offset, worked out from
// the animator's state and the time in it; the renderer turns it into skinning matrices.
#include <string_view>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform::render {

enum RunnerBone {
    BoneHips, BoneSpine, BoneHead,
    BoneUpperArmL, BoneLowerArmL, BoneUpperArmR, BoneLowerArmR,
    BoneThighL, BoneShinL, BoneThighR, BoneShinR,
    RunnerBoneCount
};

struct RunnerJoint {
    Vector3 position;  // in the bind pose, model space (feet at y 0, facing +Z)
    int parent;
};
const RunnerJoint* RunnerSkeleton();

// What the animator says is playing, reduced to what a pose needs.
struct RunnerAnimState {
    std::string_view state = "Idle";
    float normalizedTime = 0.0f;  // cycles since the state began (grows past 1 for loops)
    float stateTime = 0.0f;       // seconds in the state
    int idleVariant = 0;
    float clock = 0.0f;           // scene time, for idle breathing that never restarts
};

struct RunnerPose {
    Vector3 rootOffset{};
    Quaternion rootRotation{};
    Quaternion local[RunnerBoneCount];
};

RunnerPose PoseRunner(const RunnerAnimState& s);
// Three rows of a 3x4 matrix per bone, ready for the shader.
void SkinningRows(const RunnerPose& pose, float* rows /* RunnerBoneCount * 12 */);

}  // namespace platform::render
