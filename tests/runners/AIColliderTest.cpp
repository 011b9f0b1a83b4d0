// The AI runner's look-ahead detectors: what they report, and that their contacts are theirs.
#include "runners/AICollider.h"
#include "runners/ComputerFixture.h"

namespace computer_test {
namespace {

class DetectorFixture : public ComputerFixture {
protected:
    runners::AICollider* Detector(runners::ComputerScript& cpu, runners::WhichCollider type) {
        for (runners::AICollider* d : cpu.GetComponentsInChildren<runners::AICollider>())
            if (d->colType == type) return d;
        return nullptr;
    }
    struct Flags {
        bool left, centre, right;
        bool operator==(const Flags&) const = default;
    };
    static Flags FlagsOf(const runners::ComputerScript& cpu) {
        return {cpu.leftObstacle, cpu.centerObstacle, cpu.rightObstacle};
    }
    static void Clear(runners::ComputerScript& cpu) { cpu.leftObstacle = cpu.centerObstacle = cpu.rightObstacle = false; }
};

TEST_F(DetectorFixture, TemplateHasThreeDetectorsOnTheirOwnKinematicBody) {
    runners::ComputerScript* cpu = Spawn({0, 0, 10});
    Frames(1);
    for (runners::WhichCollider type : {runners::WhichCollider::LeftCollider, runners::WhichCollider::CenterCollider, runners::WhichCollider::RightCollider}) {
        runners::AICollider* d = Detector(*cpu, type);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->cpuScript.get(), cpu);
        Collider* volume = d->GetComponent<Collider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger());
        Rigidbody* body = volume->attachedRigidbody();
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body, cpu->rb.get());
        EXPECT_TRUE(body->isKinematic());
    }
}

TEST_F(DetectorFixture, WhatEachDetectorReports) {
    struct Case {
        runners::WhichCollider type;
        int layer;
        Flags flags;
    };
    const Case cases[] = {
        {runners::WhichCollider::LeftCollider, 11, {true, false, false}},   // obstacle: that side blocked
        {runners::WhichCollider::RightCollider, 18, {false, false, true}},  // wall
        {runners::WhichCollider::CenterCollider, 11, {false, true, false}},
        {runners::WhichCollider::LeftCollider, 4, {false, false, false}},   // anything else: nothing
        {runners::WhichCollider::RightCollider, 13, {false, false, false}},
    };
    runners::ComputerScript* cpu = Spawn({0, 0, 10});
    Frames(1);
    for (const Case& c : cases) {
        Clear(*cpu);
        GameObject* v = Volume(c.layer, {0, -50, 0}, {1, 1, 1});
        Detector(*cpu, c.type)->OnTriggerEnter(*v->GetComponent<Collider>());
        EXPECT_EQ(FlagsOf(*cpu), c.flags) << static_cast<int>(c.type) << " on layer " << c.layer;
    }
}

TEST_F(DetectorFixture, PickupsAndTrampolinesAttractNearTheEndTrampolinesAreAvoided) {
    struct Case {
        int layer;
        float distance;  // of the runner along the track
        float attracted, blocked;
    };
    const float total = path->length();
    const Case cases[] = {
        {12, 100.0f, 0.7f, 0.0f},          // a powerup draws 7 times in 10
        {8, 100.0f, 0.5f, 0.0f},           // a trampoline half the time
        {8, 0.95f * total, 0.0f, 1.0f},    // in the last tenth it is avoided like an obstacle
    };
    runners::ComputerScript* cpu = Spawn({0, 0, 10});
    Frames(1);
    runners::AICollider* right = Detector(*cpu, runners::WhichCollider::RightCollider);
    for (const Case& c : cases) {
        cpu->distanceTravelled = c.distance;
        GameObject* v = Volume(c.layer, {0, -50, 0}, {1, 1, 1});
        const int n = 500;
        int attracted = 0, blocked = 0;
        for (int i = 0; i < n; ++i) {
            Clear(*cpu);
            right->OnTriggerEnter(*v->GetComponent<Collider>());
            const Flags f = FlagsOf(*cpu);
            // Attraction: this side clear, the others blocked, so the runner moves right.
            if (f == Flags{true, true, false}) ++attracted;
            else if (f == Flags{false, false, true}) ++blocked;
            else EXPECT_EQ(f, (Flags{false, false, false}));
        }
        EXPECT_NEAR(attracted / float(n), c.attracted, 0.06f) << "layer " << c.layer;
        EXPECT_NEAR(blocked / float(n), c.blocked, 1e-6f) << "layer " << c.layer;
    }
}

TEST_F(DetectorFixture, ASmartRunnerDodgesWhatItsDetectorSees) {
    // An obstacle in the left lane at 150 m; the runner comes along that lane.
    Volume(11, {-3.0f, 1.0f, 150.0f}, {2, 2, 1});
    runners::ComputerScript* cpu = Place(100, -3.0f);
    StartRace({cpu});
    cpu->smartAI = true;
    cpu->detectionDistance = 10.0f;
    cpu->currentSpeed = cpu->topSpeed = cpu->maxSpeed = 12;
    bool sawIt = false;
    for (int i = 0; i < 360 && cpu->distanceTravelled < 160.0f; ++i) {
        Frames(1);
        sawIt = sawIt || cpu->leftObstacle;
        ASSERT_NE(cpu->currentSpeed, 1) << "the runner hit the obstacle, or got its detector's contact";
    }
    EXPECT_TRUE(sawIt);
    EXPECT_GT(cpu->distanceTravelled, 155.0f);
    EXPECT_GT(OffsetOf(*cpu), -1.55f);  // clear of the obstacle's lane
}

TEST_F(DetectorFixture, TheRunnerNeverGetsItsDetectorsContacts) {
    // An obstacle only the right detector passes through (the runner stays in the left lane).
    Volume(11, {3.0f, 1.0f, 150.0f}, {2, 2, 1});
    runners::ComputerScript* cpu = Place(100, -3.0f);
    StartRace({cpu});
    cpu->smartAI = true;
    cpu->isMoving = true;  // keep the lane: no decision is taken while a move runs
    cpu->currentSpeed = cpu->topSpeed = cpu->maxSpeed = 12;
    bool sawIt = false;
    for (int i = 0; i < 360 && cpu->distanceTravelled < 160.0f; ++i) {
        Frames(1);
        sawIt = sawIt || cpu->rightObstacle;
    }
    EXPECT_TRUE(sawIt);
    EXPECT_EQ(cpu->currentSpeed, 12);  // no stumble: the obstacle's contact was the detector's
}

}  // namespace
}  // namespace computer_test
