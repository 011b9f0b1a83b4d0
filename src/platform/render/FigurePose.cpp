/*
 * Keeps one table of pose functions for the whole program, picks the one for an animator state,
 * and turns the pose it fills into a 3x4 matrix per bone. RegisterFigurePoses writes the table
 * PoseFigure reads. SkinningRows then walks the skeleton, parents first, chaining the local
 * rotations.
 */
#include "platform/render/FigurePose.h"

#include <vector>

namespace platform::render {
namespace {

struct Poses {
    std::vector<StatePose> byState;
    PoseFunction otherwise = nullptr;
};

Poses& Registered() {
    static Poses poses;
    return poses;
}

}  // namespace

const FigureJoint* FigureSkeleton() {
    // Positions are absolute in model space, not offsets from the parent. A parent's index must
    // stay below its child's, since SkinningRows makes a single pass.
    static const FigureJoint joints[FigureBoneCount] = {
        {{0, 0.95f, 0}, -1},      {{0, 1.05f, 0}, BoneHips},      {{0, 1.50f, 0}, BoneSpine},
        {{-0.25f, 1.44f, 0}, BoneSpine}, {{-0.25f, 1.16f, 0}, BoneUpperArmL},
        {{0.25f, 1.44f, 0}, BoneSpine},  {{0.25f, 1.16f, 0}, BoneUpperArmR},
        {{-0.11f, 0.92f, 0}, BoneHips},  {{-0.11f, 0.50f, 0}, BoneThighL},
        {{0.11f, 0.92f, 0}, BoneHips},   {{0.11f, 0.50f, 0}, BoneThighR},
    };
    return joints;
}

void RegisterFigurePoses(std::span<const StatePose> poses, PoseFunction otherwise) {
    Poses& r = Registered();
    r.byState.assign(poses.begin(), poses.end());
    r.otherwise = otherwise;
}

FigurePose PoseFigure(const FigureAnimState& s) {
    FigurePose p;
    const Poses& r = Registered();
    // The first entry wins when two name the same state.
    for (const StatePose& sp : r.byState) {
        if (sp.state == s.state) {
            sp.pose(p, s);
            return p;
        }
    }
    if (r.otherwise) r.otherwise(p, s);
    return p;
}

void SkinningRows(const FigurePose& pose, float* rows) {
    const FigureJoint* joints = FigureSkeleton();
    Quaternion worldRot[FigureBoneCount];
    Vector3 worldPos[FigureBoneCount];
    for (int i = 0; i < FigureBoneCount; ++i) {
        const FigureJoint& j = joints[i];
        if (j.parent < 0) {
            worldRot[i] = pose.rootRotation * pose.local[i];
            worldPos[i] = j.position + pose.rootOffset;
        } else {
            worldRot[i] = worldRot[j.parent] * pose.local[i];
            // The bind offset turns with the parent: the left forearm hangs (0, -0.28, 0) from its
            // upper arm, from 1.16 - 1.44.
            worldPos[i] = worldPos[j.parent] + worldRot[j.parent] * (j.position - joints[j.parent].position);
        }
        // M = T(worldPos) * R * T(-bind): a point p goes to worldPos + R * (p - bind).
        Quaternion q = worldRot[i];
        Vector3 cx = q * Vector3{1, 0, 0}, cy = q * Vector3{0, 1, 0}, cz = q * Vector3{0, 0, 1};
        // Taking off the rotated bind position leaves an unmoved bone as the identity: without
        // rotation, t is worldPos minus bind, so 0.
        Vector3 t = worldPos[i] - (cx * j.position.x + cy * j.position.y + cz * j.position.z);
        float* r = rows + i * 12;
        r[0] = cx.x; r[1] = cy.x; r[2] = cz.x; r[3] = t.x;
        r[4] = cx.y; r[5] = cy.y; r[6] = cz.y; r[7] = t.y;
        r[8] = cx.z; r[9] = cy.z; r[10] = cz.z; r[11] = t.z;
    }
}

}  // namespace platform::render
