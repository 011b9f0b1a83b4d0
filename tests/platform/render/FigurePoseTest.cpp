// Figures are posed by what the game registered for their animator's state, and the runner's
// registered poses cover every state of its animator graph.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/GameModels.h"
#include "content/RunnerAnimator.h"
#include "platform/render/FigurePose.h"

using namespace platform;
using namespace platform::render;

namespace {

void Nod(FigurePose& p, const FigureAnimState& s) { p.local[BoneHead] = Quaternion::Euler(30.0f * s.normalizedTime, 0, 0); }
void Crouch(FigurePose& p, const FigureAnimState&) { p.rootOffset.y = -0.5f; }

// How far two poses lie apart: the largest bone rotation difference, in degrees, or the root's
// offset in metres, whichever is more.
float Apart(const FigurePose& a, const FigurePose& b) {
    float most = (a.rootOffset - b.rootOffset).magnitude();
    for (int i = 0; i < FigureBoneCount; ++i) most = std::fmax(most, Quaternion::Angle(a.local[i], b.local[i]));
    return std::fmax(most, Quaternion::Angle(a.rootRotation, b.rootRotation));
}

}  // namespace

TEST(FigurePose, ARegisteredStatePosesByItsOwnFunctionAndTheRestByTheOtherwise) {
    static const StatePose table[] = {{"Nod", Nod}};
    RegisterFigurePoses(table, Crouch);
    FigurePose nod = PoseFigure({.state = "Nod", .normalizedTime = 1.0f});
    EXPECT_NEAR(Quaternion::Angle(nod.local[BoneHead], Quaternion::Euler(30, 0, 0)), 0.0f, 0.01f);
    EXPECT_EQ(nod.rootOffset.y, 0.0f);
    FigurePose other = PoseFigure({.state = "Sleep"});
    EXPECT_EQ(other.rootOffset.y, -0.5f);
    EXPECT_NEAR(Quaternion::Angle(other.local[BoneHead], Quaternion::identity()), 0.0f, 0.01f);

    RegisterFigurePoses({}, nullptr);  // nothing registered: the bind pose
    EXPECT_EQ(Apart(PoseFigure({.state = "Nod", .normalizedTime = 1.0f}), FigurePose{}), 0.0f);
    content::RegisterRenderContent();  // the game's again, for the tests after this one
}

// A state renamed in the graph but not in the poses would stand idle without this.
TEST(FigurePose, EveryStateOfTheRunnersGraphHasAPoseOfItsOwn) {
    content::RegisterRenderContent();
    AnimatorControllerPtr graph = content::RunnerAnimator();
    ASSERT_FALSE(graph->layers.empty());
    const FigurePose idle = PoseFigure({.state = "", .normalizedTime = 0.3f, .stateTime = 0.3f, .clock = 0.3f});
    int states = 0;
    for (const AnimatorState& state : graph->layers[0].states) {
        if (state.name == graph->layers[0].defaultState) continue;  // the one the otherwise poses
        ++states;
        FigurePose p = PoseFigure({.state = state.name, .normalizedTime = 0.3f, .stateTime = 0.3f, .clock = 0.3f});
        EXPECT_GT(Apart(p, idle), 1.0f) << state.name << " stands as idle";
    }
    EXPECT_GE(states, 8);
}
