#pragma once
// The skinned figure's skeleton and its poses. Eleven rigid bones; each vertex of a skinned model
// belongs to one bone. A pose is a local rotation per bone plus a root offset, worked out from
// the animator's state and the time in it by the pose the game registered for that state; the
// renderer turns it into skinning matrices.
#include <span>
#include <string_view>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform::render {

enum FigureBone {
    BoneHips, BoneSpine, BoneHead,
    BoneUpperArmL, BoneLowerArmL, BoneUpperArmR, BoneLowerArmR,
    BoneThighL, BoneShinL, BoneThighR, BoneShinR,
    FigureBoneCount
};

struct FigureJoint {
    Vector3 position;  // in the bind pose, model space (feet at y 0, facing +Z)
    int parent;
};
const FigureJoint* FigureSkeleton();

// What the animator says is playing, reduced to what a pose needs.
struct FigureAnimState {
    std::string_view state;       // the animator state's name; empty without an animator
    float normalizedTime = 0.0f;  // cycles since the state began (grows past 1 for loops)
    float stateTime = 0.0f;       // seconds in the state
    int idleVariant = 0;          // the state's variant (which idle plays)
    float clock = 0.0f;           // scene time, for motion that never restarts (breathing)
};

struct FigurePose {
    Vector3 rootOffset{};
    Quaternion rootRotation{};
    Quaternion local[FigureBoneCount];
};

// Fills a pose (which starts as the bind pose) for one animator state.
using PoseFunction = void (*)(FigurePose& pose, const FigureAnimState& s);

// The pose a game gives one state of its figures' animators.
struct StatePose {
    std::string_view state;  // a literal: the table lives as long as the program
    PoseFunction pose;
};

// Poses for every renderer made afterwards, by state name; `otherwise` poses the states the
// table does not name (nullptr: the bind pose). A later table replaces the one before.
void RegisterFigurePoses(std::span<const StatePose> poses, PoseFunction otherwise);

FigurePose PoseFigure(const FigureAnimState& s);
// Three rows of a 3x4 matrix per bone, ready for the shader.
void SkinningRows(const FigurePose& pose, float* rows /* FigureBoneCount * 12 */);

}  // namespace platform::render
