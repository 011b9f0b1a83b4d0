// A frame's motion through a thin box counts as a crossing only when physics cannot have seen
// it: the path runs through the box grown by the runner, and neither end is inside.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "runners/TriggerSweep.h"

using platform::Vector3;

TEST(TriggerSweep, CrossingsPhysicsCannotSee) {
    platform::Scene scene;
    platform::GameObject* line = scene.CreateGameObject("finish");
    // 1 m deep along z, 12 wide, 10 high, turned a quarter round: its depth runs along x.
    line->transform().SetPosition({50, 0, 0});
    line->transform().SetEulerAngles({0, 90, 0});
    auto* box = line->AddComponent<platform::BoxCollider>(Vector3{12, 10, 1}, Vector3{0, 3, 0});
    const Vector3 runner{0.45f, 1.0f, 0.45f};
    struct Case {
        const char* what;
        Vector3 from, to;
        bool crossed;
    };
    const Case cases[] = {
        {"clean through in one step", {40, 1, 0}, {60, 1, 0}, true},
        {"through near the side", {40, 1, 6.2f}, {60, 1, 6.2f}, true},
        {"through, slanting across", {40, 1, -8}, {60, 1, 8}, true},
        {"stops short", {40, 1, 0}, {49, 1, 0}, false},
        {"ends inside: physics reports it", {40, 1, 0}, {50.2f, 1, 0}, false},
        {"starts inside: physics reported it", {50, 1, 0}, {60, 1, 0}, false},
        {"beside the box", {40, 1, 8}, {60, 1, 8}, false},
        {"high over it", {40, 12, 0}, {60, 12, 0}, false},
        {"backwards through", {60, 1, 0}, {40, 1, 0}, true},
        {"not moving", {40, 1, 0}, {40, 1, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runners::SweptThrough(*box, c.from, c.to, runner), c.crossed) << c.what;
}
