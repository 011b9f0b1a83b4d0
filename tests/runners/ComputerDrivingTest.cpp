// AI runner driving: sideways decisions, flight steering, super speed and the teleport.
#include "runners/ComputerFixture.h"
#include "runners/Touchdown.h"
#include "track/RunnerLayers.h"

namespace computer_test {
namespace {

TEST_F(ComputerFixture, SmartRunnerMovesAwayFromBlockedSides) {
    struct Case {
        bool left, centre, right;
        bool moves;
        float lo, hi;  // band of the target offset
    };
    const Case cases[] = {
        {true, false, false, true, 1.1f, 4.5f},     // to the right
        {true, false, true, true, -1.0f, 1.0f},     // to the middle
        {false, false, true, true, -4.5f, -1.1f},   // to the left
        {false, true, false, false, 0.0f, 0.0f},    // the centre alone is not consulted
        {false, false, false, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        for (int trial = 0; trial < 5; ++trial) {
            runners::ComputerScript* cpu = Spawn({0, 0, 10.0f + 5.0f * trial});
            cpu->smartAI = true;
            StartRace({cpu});
            Frames(1);
            const float before = OffsetOf(*cpu);
            cpu->leftObstacle = c.left;
            cpu->centerObstacle = c.centre;
            cpu->rightObstacle = c.right;
            Frames(1);
            EXPECT_EQ(cpu->isMoving, c.moves);
            if (!c.moves) {
                EXPECT_FLOAT_EQ(OffsetOf(*cpu), before);
                scene.Destroy(cpu->gameObject());
                continue;
            }
            // The flags are cleared when the move and its pause are over: read the offset then.
            int frames = 0;
            while ((cpu->leftObstacle || cpu->rightObstacle) && frames < 200) {
                Frames(1);
                ++frames;
            }
            EXPECT_GE(frames, 44);   // at least 0.75 s of move
            EXPECT_LE(frames, 106);  // at most 1.5 s of move and 0.25 s of pause
            EXPECT_GE(OffsetOf(*cpu), c.lo - 1e-3f);
            EXPECT_LE(OffsetOf(*cpu), c.hi + 1e-3f);
            scene.Destroy(cpu->gameObject());
        }
    }
}

TEST_F(ComputerFixture, PlainRunnerWandersWithinTheRoad) {
    runners::ComputerScript* cpu = Spawn({0, 0, 20});
    cpu->smartAI = false;
    StartRace({cpu});
    float lo = 0, hi = 0;
    int moves = 0;
    bool wasMoving = false;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        lo = std::min(lo, OffsetOf(*cpu));
        hi = std::max(hi, OffsetOf(*cpu));
        if (cpu->isMoving && !wasMoving) ++moves;
        wasMoving = cpu->isMoving;
    }
    EXPECT_GE(lo, -kRoadHalfWidth);
    EXPECT_LE(hi, kRoadHalfWidth);
    EXPECT_GT(hi - lo, 3.0f);
    EXPECT_GE(moves, 4);  // about one move per 1.5 s
}

// A smart runner running at an obstacle or a wall on its side of the road sees it, moves over
// and runs on at the same step at any frame length the game allows, stalls included: its
// detectors sweep the road a fixed step at a time, as do its decisions and its move.
TEST_F(ComputerFixture, MeetsAnObstacleOrAWallTheSameWayAtAnyFrameLength) {
    constexpr float kStart = 60.0f, kAhead = 235.0f, kSpeed = 25.0f;
    constexpr int64_t kSteps = 660;     // 11 s: whole frames at every length below
    constexpr int64_t kAtBlock = 420;   // 7 s: reaching the block, a frame end at every length
    struct Outcome {
        float distance;  // a stumble or a knock back costs metres
        float offsetAtBlock;
        float offsetAtEnd;
    };
    auto run = [&](int layer, float side, const std::vector<float>& frameLengths) {
        GameObject* block = Volume(layer, {side, 1, kAhead}, {3, 2, 1});
        runners::ComputerScript* cpu = Place(kStart, side);
        cpu->smartAI = true;
        cpu->detectionDistance = 12.0f;  // the farthest it looks: time to get out of the way
        StartRace({cpu});
        cpu->currentSpeed = cpu->topSpeed = cpu->maxSpeed = static_cast<int>(kSpeed);
        Random::InitState(7);  // after the set-up, whose name draws depend on the names used
        const int64_t first = PhysicsWorld::Of(scene).stepCount();
        float offsetAtBlock = 0.0f;
        for (size_t i = 0; PhysicsWorld::Of(scene).stepCount() - first < kSteps; ++i) {
            scene.Frame(frameLengths[i % frameLengths.size()]);
            if (PhysicsWorld::Of(scene).stepCount() - first == kAtBlock) offsetAtBlock = OffsetOf(*cpu);
        }
        const Outcome outcome{cpu->distanceTravelled, offsetAtBlock, OffsetOf(*cpu)};
        scene.Destroy(cpu->gameObject());
        scene.Destroy(block);
        Frames(1);
        return outcome;
    };
    const struct {
        int layer;
        float side;  // where the block and the runner are across the road
    } situations[] = {{track::LayerObstacle, -3.0f}, {track::LayerWall, 3.0f}};
    const std::vector<float> lengths[] = {{1.0f / 30.0f}, {0.05f}, {0.1f}, {1.0f / 3.0f}, {kFrame, kFrame, 1.0f / 3.0f}};
    for (const auto& situation : situations) {
        SCOPED_TRACE(situation.layer);
        const Outcome reference = run(situation.layer, situation.side, {kFrame});
        // It got out of the way at sixty frames a second, losing nothing.
        ASSERT_NEAR(reference.distance, kStart + kSpeed * kSteps * kFrame, 0.1f);
        ASSERT_GT(std::abs(reference.offsetAtBlock - situation.side), 1.5f);
        for (const std::vector<float>& frameLengths : lengths) {
            SCOPED_TRACE(frameLengths.back());
            const Outcome outcome = run(situation.layer, situation.side, frameLengths);
            EXPECT_NEAR(outcome.distance, reference.distance, 0.1f);
            EXPECT_NEAR(outcome.offsetAtBlock, reference.offsetAtBlock, 0.05f);
            EXPECT_NEAR(outcome.offsetAtEnd, reference.offsetAtEnd, 0.05f);
        }
    }
}

// A runner in the air above the first straight (facing north, right is +X), no flight target.
class FlightFixture : public ComputerFixture {
protected:
    runners::ComputerScript* Airborne(Vector3 at, float rotateBy = 0.0f) {
        runners::ComputerScript* cpu = Place(at.z);
        StartRace({cpu});
        cpu->currentSpeed = cpu->topSpeed = 0;  // no forward drift: only the heading is read
        cpu->inAir = true;
        cpu->targetLocked = false;
        cpu->rotateBy = rotateBy;
        cpu->rb->SetUseGravity(true);
        cpu->transform().SetPosition(at);
        return cpu;
    }
};

TEST_F(FlightFixture, WithoutATargetTurnsTowardTheRoadUnderAProbe) {
    struct Case {
        float x, height;
        float rotateBy;
    };
    // Root at x 4.6: the left probe (x 3.4) is over the road, the right one (x 5.8) is not.
    const Case cases[] = {
        {4.6f, 3.0f, -40.0f},   // clamp(-120 / 3, -40, -5)
        {4.6f, 12.0f, -10.0f},
        {4.6f, 60.0f, -5.0f},
        {-4.6f, 12.0f, 10.0f},  // mirrored: only the right probe is over the road
        {0.0f, 12.0f, 0.0f},    // both over the road: fly straight
    };
    for (const Case& c : cases) {
        runners::ComputerScript* cpu = Airborne({c.x, c.height, 100});
        cpu->foundTrackAgain = true;
        Frames(1);
        EXPECT_NEAR(cpu->rotateBy, c.rotateBy, 0.3f) << c.x << " at " << c.height;
        EXPECT_FALSE(cpu->foundTrackAgain);  // a probe saw the road
        scene.Destroy(cpu->gameObject());
        Frames(1);
    }
}

TEST_F(FlightFixture, LostOverWaterHeadsForTheMarkedPath) {
    // 30 m east of the first straight: no probe sees the road, markers are within 110.
    runners::ComputerScript* cpu = Airborne({30, 10, 300});
    Frames(1);
    EXPECT_TRUE(cpu->foundTrackAgain);
    EXPECT_NEAR(cpu->distanceTravelled, 300.0f, 3.0f);
    EXPECT_FLOAT_EQ(cpu->rotateBy, -40.0f);  // the path lies to its left
    const float yaw = cpu->transform().EulerAngles().y;
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, yaw), -40.0f * kFrame * 10.0f, 0.01f);
    // Found once: later frames keep the turn without searching again.
    cpu->distanceTravelled = 0.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(cpu->distanceTravelled, 0.0f);
}

TEST_F(FlightFixture, FarFromAnyMarkerKeepsItsTurn) {
    runners::ComputerScript* cpu = Airborne({400, 10, 300}, 7.0f);
    Frames(1);
    EXPECT_FALSE(cpu->foundTrackAgain);
    EXPECT_FLOAT_EQ(cpu->rotateBy, 7.0f);
}

// A flight toward its target turns and comes down the same at any frame length the game
// allows: the turn is taken a fixed step at a time, and so is the way forward.
TEST_F(FlightFixture, AFlightToItsTargetIsTheSameAtAnyFrameLength) {
    auto* touchdown = scene.Find("road")->AddComponent<runnertest::Touchdown>();
    struct Landing {
        Vector3 at;
        float yaw;
        int64_t steps;
    };
    auto fly = [&](float frameLength) {
        Random::InitState(5);  // each step draws the turn's limit
        runners::ComputerScript* cpu = Airborne({-2, 20, 300});
        cpu->currentSpeed = cpu->topSpeed = cpu->maxSpeed = 20;
        cpu->targetLocked = true;
        cpu->targetPoint = -1;
        cpu->targetPosition = {3, 0, 345};  // ahead, to the right
        const int64_t launched = PhysicsWorld::Of(scene).stepCount();
        for (int frames = 0; cpu->inAir && frames < 600; ++frames) scene.Frame(frameLength);
        EXPECT_FALSE(cpu->inAir);
        scene.Destroy(cpu->gameObject());
        Frames(1);
        return Landing{touchdown->at, touchdown->yaw, touchdown->step - launched};
    };
    const Landing reference = fly(kFrame);
    ASSERT_GT(reference.at.x, 0.0f);  // it turned toward the target
    for (float frameLength : {1.0f / 30.0f, 0.05f, 0.1f, 1.0f / 3.0f}) {
        SCOPED_TRACE(frameLength);
        const Landing flight = fly(frameLength);
        EXPECT_EQ(flight.steps, reference.steps);
        EXPECT_NEAR(flight.at.x, reference.at.x, 0.05f);
        EXPECT_NEAR(flight.at.z, reference.at.z, 0.05f);
        EXPECT_NEAR(Mathf::DeltaAngle(flight.yaw, reference.yaw), 0.0f, 0.1f);
    }
}

TEST_F(FlightFixture, SteersTowardItsTargetWhichWalksAlongThePath) {
    runners::ComputerScript* cpu = Airborne({0, 20, 560});
    const int vertex = path->GetPointIndexAtDistance(900.0f, EndOfPathMode::Stop);
    cpu->targetLocked = true;
    cpu->targetPoint = vertex;
    cpu->targetPosition = path->Vertex(vertex);  // on the far leg, to the right
    Frames(1);
    EXPECT_GE(cpu->rotateBy, 50.0f);  // clamped to a random limit in [50, 80]
    EXPECT_LE(cpu->rotateBy, 80.0f);
    EXPECT_EQ(cpu->targetPoint, vertex);  // out of reach: it stays

    // Within reach the target moves on one vertex.
    cpu->reachedPointThreshold = 30.0f;
    cpu->transform().SetPosition(path->Vertex(vertex) + Vector3{-10, 5, 0});
    Frames(1);
    EXPECT_EQ(cpu->targetPoint, vertex + 1);
    EXPECT_TRUE(cpu->targetLocked);
    EXPECT_LT(Vector3::Distance(cpu->targetPosition, path->Vertex(vertex)), 2.01f);

    // A trampoline target (-1) never moves.
    cpu->targetPoint = -1;
    cpu->targetPosition = cpu->transform().Position() + Vector3{-3, 0, 5};
    const Vector3 fixed = cpu->targetPosition;
    Frames(1);
    EXPECT_EQ(cpu->targetPoint, -1);
    EXPECT_EQ(cpu->targetPosition, fixed);
    EXPECT_LT(cpu->rotateBy, 0.0f);  // nearer the left probe
}

TEST_F(ComputerFixture, SuperSpeedLastsThreeAndAHalfSeconds) {
    runners::ComputerScript* cpu = Spawn({0, 0, 20});
    StartRace({cpu});
    cpu->maxSpeed = 22;
    cpu->superSpeed = true;
    cpu->speedCoroutine = cpu->StartRoutine("ActivateSuperSpeed", cpu->ActivateSuperSpeed(3.5f));
    EXPECT_EQ(cpu->topSpeed, 60);
    Seconds(3.45f);
    EXPECT_TRUE(cpu->superSpeed);
    EXPECT_GT(cpu->currentSpeed, 40);
    Seconds(0.1f);
    EXPECT_FALSE(cpu->superSpeed);
    EXPECT_EQ(cpu->topSpeed, 22);
}

TEST_F(ComputerFixture, TeleportRevivesARunnerFromTheWater) {
    runners::ComputerScript* cpu = Spawn({2, 0, 20});
    StartRace({cpu});
    cpu->inWater = true;
    cpu->transform().SetPosition({30, -1.88f, 40});
    cpu->position = 15;
    cpu->topSpeed = cpu->maxSpeed = 20;
    cpu->TeleportTo(250.0f);
    EXPECT_FALSE(cpu->inWater);
    EXPECT_TRUE(cpu->justTeleported);
    EXPECT_EQ(cpu->currentSpeed, 25);
    EXPECT_FLOAT_EQ(cpu->distanceTravelled, 250.0f);
    const Vector3 p = cpu->transform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_NEAR(p.z, 250.0f, 1e-3f);
    EXPECT_NEAR(OffsetOf(*cpu), 0.0f, 1e-3f);  // the model comes back to the middle of the road
    EXPECT_EQ(cpu->anim->CurrentStateName(), "Run");
    Seconds(0.55f);
    EXPECT_EQ(cpu->topSpeed, 30);  // paced from its place: 15 + 15
    Seconds(2.5f);
    EXPECT_FALSE(cpu->justTeleported);
}

}  // namespace
}  // namespace computer_test
