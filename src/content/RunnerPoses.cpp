/*
 * Works out the runner's joint angles from formulas of time, with no stored keyframes. Each pose
 * function reads a FigureAnimState and writes into the FigurePose it is given, keeping nothing
 * between calls, so equal inputs give equal poses. A function sets just the bones it moves; the
 * rest stay as the caller passed them. Run, Stumble and KnockedBack follow the state's normalized
 * time, the other poses a running time in seconds. RegisterRunnerPoses ties the functions to state
 * names, with Idle as the fallback.
 */
#include "content/RunnerPoses.h"

#include <cmath>

#include "platform/render/FigurePose.h"

namespace content {
namespace {

using namespace platform;
using namespace platform::render;

constexpr float kPi = 3.14159265358979f;

// Angles are in degrees, while the sines that drive them take radians.
Quaternion E(float x, float y, float z) { return Quaternion::Euler(x, y, z); }

// The clamp matters to callers: Idle passes values below 0 and above 1 and relies on them
// flattening out at the ends.
float Smooth01(float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}

// A one-shot's weight: rises over the first fifth, falls over the last third.
float OneShot(float t) {
    // Halfway up the rise, t = 0.1 gives Smooth01(0.5) = 0.5. Past t = 1 the clamp in Smooth01
    // holds the weight at 0.
    if (t < 0.2f) return Smooth01(t / 0.2f);
    if (t > 0.67f) return 1.0f - Smooth01((t - 0.67f) / 0.33f);
    return 1.0f;
}

// Every state without a pose of its own: standing, breathing, in one of four idles.
void Idle(FigurePose& p, const FigureAnimState& s) {
    float t = s.clock;
    float breathe = std::sin(t * 2.2f);
    p.local[BoneSpine] = E(2 + breathe * 1.5f, 0, 0);
    p.local[BoneUpperArmL] = E(0, 0, -8 - breathe);
    p.local[BoneUpperArmR] = E(0, 0, 8 + breathe);
    p.local[BoneLowerArmL] = E(-10, 0, 0);
    p.local[BoneLowerArmR] = E(-10, 0, 0);
    // The mask keeps any variant number within 0 to 3, so 5 looks around just as 1 does.
    switch (s.idleVariant & 3) {
    case 1:  // looks around
        p.local[BoneHead] = E(0, std::sin(t * 0.9f) * 40.0f, 0);
        break;
    case 2: {  // stretches the arms overhead now and then
        // The sine is negative for half of each swing, which clamps to 0 and rests the arms; above
        // 2/3 it clamps to 1 and holds them up. These angles replace the breathing ones set
        // earlier: at up = 1 the left arm is at -158.
        float up = Smooth01(std::sin(t * 0.8f) * 1.5f);
        p.local[BoneUpperArmL] = E(0, 0, -8 - up * 150.0f);
        p.local[BoneUpperArmR] = E(0, 0, 8 + up * 150.0f);
        break;
    }
    case 3: {  // bounces on the toes, ready to go
        float hop = std::fabs(std::sin(t * 5.0f));
        p.rootOffset.y = hop * 0.06f;
        p.local[BoneThighL] = E(-hop * 8, 0, 0);
        p.local[BoneThighR] = E(-hop * 8, 0, 0);
        p.local[BoneShinL] = E(hop * 14, 0, 0);
        p.local[BoneShinR] = E(hop * 14, 0, 0);
        break;
    }
    default:
        p.local[BoneHead] = E(breathe * 2, 0, 0);
        break;
    }
}

// One stride is 2 pi of phase, with left and right half a stride apart and each arm swinging
// against the leg on its side. At phase pi/2 the left thigh is at -50 and its shin at 95, the
// right at 50 and 25.
void RunCycle(FigurePose& p, float phase) {
    float s = std::sin(phase), c = std::cos(phase);
    // Two bounces a stride: highest, at 0.05, when the thighs pass each other, and lowest, at
    // -0.04, when they are spread widest.
    p.rootOffset.y = std::fabs(c) * 0.09f - 0.04f;
    // The turns of hips, spine and head (8, -14 and 6 times s) add up to zero; change one and the
    // others need to follow.
    p.local[BoneHips] = E(0, s * 8.0f, 0);
    p.local[BoneSpine] = E(14, -s * 14.0f, 0);
    p.local[BoneHead] = E(-8, s * 6.0f, 0);
    p.local[BoneThighL] = E(-s * 50.0f, 0, 0);
    p.local[BoneThighR] = E(s * 50.0f, 0, 0);
    // knees fold most as the leg swings back under the body
    p.local[BoneShinL] = E(25.0f + std::fmax(0.0f, s) * 70.0f, 0, 0);
    p.local[BoneShinR] = E(25.0f + std::fmax(0.0f, -s) * 70.0f, 0, 0);
    p.local[BoneUpperArmL] = E(s * 55.0f, 0, -10);
    p.local[BoneUpperArmR] = E(-s * 55.0f, 0, 10);
    p.local[BoneLowerArmL] = E(-80, 0, 0);
    p.local[BoneLowerArmR] = E(-80, 0, 0);
}

// The sines repeat every whole unit of normalized time, so the cycle joins up without a jump.
void Run(FigurePose& p, const FigureAnimState& s) { RunCycle(p, s.normalizedTime * 2.0f * kPi); }

// Flailing, arms up
void Falling(FigurePose& p, const FigureAnimState& s) {
    float t = s.stateTime;
    float w = std::sin(t * 14.0f);
    p.local[BoneSpine] = E(-10, 0, 0);
    p.local[BoneUpperArmL] = E(w * 25.0f, 0, -150);
    p.local[BoneUpperArmR] = E(-w * 25.0f, 0, 150);
    p.local[BoneLowerArmL] = E(0, 0, -20);
    p.local[BoneLowerArmR] = E(0, 0, 20);
    p.local[BoneThighL] = E(-30 + w * 30.0f, 0, -8);
    p.local[BoneThighR] = E(-30 - w * 30.0f, 0, 8);
    p.local[BoneShinL] = E(50, 0, 0);
    p.local[BoneShinR] = E(50, 0, 0);
}

// Tucked into a ball, tumbling forward about the hips
void Rolling(FigurePose& p, const FigureAnimState& s) {
    float t = s.stateTime;
    p.rootOffset.y = -0.35f;
    // Two turns a second, wrapped to stay under 360: at t = 0.75, 540 becomes 180.
    p.rootRotation = E(std::fmod(t * 720.0f, 360.0f), 0, 0);
    p.local[BoneSpine] = E(60, 0, 0);
    p.local[BoneHead] = E(30, 0, 0);
    p.local[BoneThighL] = E(-120, 0, 0);
    p.local[BoneThighR] = E(-120, 0, 0);
    p.local[BoneShinL] = E(140, 0, 0);
    p.local[BoneShinR] = E(140, 0, 0);
    p.local[BoneUpperArmL] = E(-70, 0, 0);
    p.local[BoneUpperArmR] = E(-70, 0, 0);
    p.local[BoneLowerArmL] = E(-90, 0, 0);
    p.local[BoneLowerArmR] = E(-90, 0, 0);
}

// Face down in the water, crawl strokes and a flutter kick
void Swimming(FigurePose& p, const FigureAnimState& s) {
    float t = s.stateTime;
    float a = t * 5.0f;
    p.rootOffset = {0, -0.7f, 0};
    p.rootRotation = E(80, 0, 0);
    p.local[BoneHead] = E(-50, std::sin(a) * 20.0f, 0);
    // 57.3 turns radians into degrees, so an arm goes round once for each side-to-side swing of
    // the head, about every 1.26 s. The other arm is 180 degrees behind, and the legs kick at
    // twice that rate.
    p.local[BoneUpperArmL] = E(std::fmod(a * 57.3f, 360.0f) - 180.0f, 0, -10);
    p.local[BoneUpperArmR] = E(std::fmod(a * 57.3f + 180.0f, 360.0f) - 180.0f, 0, 10);
    p.local[BoneThighL] = E(std::sin(a * 2.0f) * 20.0f, 0, 0);
    p.local[BoneThighR] = E(-std::sin(a * 2.0f) * 20.0f, 0, 0);
    p.local[BoneShinL] = E(15, 0, 0);
    p.local[BoneShinR] = E(15, 0, 0);
}

// A bouncing dance, arms overhead
void Dancing(FigurePose& p, const FigureAnimState& s) {
    float t = s.stateTime;
    float a = t * 6.0f;
    p.rootOffset.y = std::fabs(std::sin(a)) * 0.08f;
    p.local[BoneHips] = E(0, std::sin(a * 0.5f) * 25.0f, std::sin(a) * 8.0f);
    p.local[BoneSpine] = E(0, 0, -std::sin(a) * 12.0f);
    p.local[BoneHead] = E(std::sin(a * 2.0f) * 12.0f, 0, 0);
    // Both arms add the same sway instead of mirroring it, so they lean to one side together: at
    // sin(a) = 1 they stand at -115 and 165.
    p.local[BoneUpperArmL] = E(0, 0, -140 + std::sin(a) * 25.0f);
    p.local[BoneUpperArmR] = E(0, 0, 140 + std::sin(a) * 25.0f);
    p.local[BoneLowerArmL] = E(0, 0, -30 + std::sin(a * 2.0f) * 30.0f);
    p.local[BoneLowerArmR] = E(0, 0, 30 - std::sin(a * 2.0f) * 30.0f);
    // Taking the positive half for one leg and the negative half for the other lifts them in turn,
    // never both at once.
    p.local[BoneThighL] = E(-std::fmax(0.0f, std::sin(a)) * 40.0f, 0, 0);
    p.local[BoneThighR] = E(-std::fmax(0.0f, -std::sin(a)) * 40.0f, 0, 0);
    p.local[BoneShinL] = E(std::fmax(0.0f, std::sin(a)) * 60.0f, 0, 0);
    p.local[BoneShinR] = E(std::fmax(0.0f, -std::sin(a)) * 60.0f, 0, 0);
}

// Slumped, head hanging, a shake of the head
void Upset(FigurePose& p, const FigureAnimState& s) {
    float t = s.stateTime;
    p.local[BoneSpine] = E(22, 0, 0);
    p.local[BoneHead] = E(35, std::sin(t * 7.0f) * 18.0f, 0);
    p.local[BoneUpperArmL] = E(10, 0, -4);
    p.local[BoneUpperArmR] = E(10, 0, 4);
    p.local[BoneLowerArmL] = E(-5, 0, 0);
    p.local[BoneLowerArmR] = E(-5, 0, 0);
    p.local[BoneShinL] = E(8, 0, 0);
    p.local[BoneShinR] = E(8, 0, 0);
    p.rootOffset.y = -0.03f;
}

// Trips forward mid-stride, arms thrown out, then catches itself
void Stumble(FigurePose& p, const FigureAnimState& s) {
    float n = s.normalizedTime;
    // Half a stride over the whole clip, from phase 0 to pi. It has to be written first, since the
    // trip is blended over it.
    RunCycle(p, n * 2.0f * kPi * 0.5f);
    float w = OneShot(n);
    FigurePose trip;
    trip.rootOffset.y = -0.15f;
    trip.local[BoneSpine] = E(45, 0, 0);
    trip.local[BoneHead] = E(-30, 0, 0);
    trip.local[BoneUpperArmL] = E(-80, 0, -40);
    trip.local[BoneUpperArmR] = E(-80, 0, 40);
    trip.local[BoneThighL] = E(-40, 0, 0);
    trip.local[BoneThighR] = E(30, 0, 0);
    trip.local[BoneShinL] = E(40, 0, 0);
    trip.local[BoneShinR] = E(70, 0, 0);
    // Every bone is blended, including those trip leaves unset, such as hips and forearms, which
    // move to a new FigurePose's defaults. From 0.2 to 0.67 of the clip the weight is 1 and
    // nothing of the run shows.
    for (int i = 0; i < FigureBoneCount; ++i) p.local[i] = Quaternion::Slerp(p.local[i], trip.local[i], w);
    p.rootOffset = Vector3::Lerp(p.rootOffset, trip.rootOffset, w);
}

// Thrown backwards: arched back, arms and legs forward
void KnockedBack(FigurePose& p, const FigureAnimState& s) {
    float n = s.normalizedTime;
    float w = OneShot(n);
    // The weight scales the angles directly, with no run cycle beneath, so the pose starts and
    // ends with these joints at zero. At n = 0.1 the weight is 0.5 and the body tilts by -17.5.
    p.rootRotation = E(-35.0f * w, 0, 0);
    p.local[BoneSpine] = E(-25 * w, 0, 0);
    p.local[BoneHead] = E(-20 * w, 0, 0);
    p.local[BoneUpperArmL] = E(-100 * w, 0, -30 * w);
    p.local[BoneUpperArmR] = E(-100 * w, 0, 30 * w);
    p.local[BoneThighL] = E(-60 * w, 0, 0);
    p.local[BoneThighR] = E(-35 * w, 0, 0);
    p.local[BoneShinL] = E(50 * w, 0, 0);
    p.local[BoneShinR] = E(20 * w, 0, 0);
}

}  // namespace

void RegisterRunnerPoses() {
    // States are matched by name, so one renamed in the animator graph alone would drop to Idle
    // with no compile error.
    static const StatePose table[] = {
        {"Run", Run},
        {"Falling", Falling},
        {"Rolling", Rolling},
        {"Swimming", Swimming},
        {"Dancing", Dancing},
        {"Upset", Upset},
        {"Stumble", Stumble},
        {"KnockedBack", KnockedBack},
    };
    RegisterFigurePoses(table, Idle);
}

}  // namespace content
