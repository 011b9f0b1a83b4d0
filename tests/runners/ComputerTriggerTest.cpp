// AI runner trigger handling: trampolines and the air target choice, water, obstacles,
// powerups, the finish line and walls. Volumes are real trigger colliders; where the runner
// meets them by running, the physics world reports the contact.
#include <algorithm>

#include "platform/services/Haptics.h"
#include "props/PowerupScript.h"
#include "props/WallExploder.h"
#include "runners/ComputerFixture.h"
#include "scene/PropTemplates.h"
#include "track/Track.h"

namespace computer_test {
namespace {

class TriggerFixture : public ComputerFixture {
protected:
    // A trigger on a layer, touched directly by the handler.
    void Touch(runners::ComputerScript& cpu, int layer, Vector3 at = {0, -50, 0}) {
        GameObject* v = Volume(layer, at, {1, 1, 1});
        cpu.OnTriggerEnter(*v->GetComponent<Collider>());
    }
    // A running AI runner on the first straight, plain, at a steady speed.
    runners::ComputerScript* Runner(float z, int speed) {
        runners::ComputerScript* cpu = Spawn({0, 0, z});
        cpu->smartAI = true;  // with nothing seen ahead it keeps its line
        StartRace({cpu});
        cpu->currentSpeed = cpu->topSpeed = cpu->maxSpeed = speed;
        return cpu;
    }
};

TEST_F(TriggerFixture, NothingActsBeforeTheRaceStarts) {
    runners::ComputerScript* cpu = Spawn({0, 0, 20});
    for (int layer : {4, 8, 10, 11, 12, 14, 18}) Touch(*cpu, layer);
    EXPECT_FALSE(cpu->inWater);
    EXPECT_FALSE(cpu->inAir);
    EXPECT_FALSE(cpu->superSpeed);
    EXPECT_FALSE(cpu->finishedRace);
    EXPECT_EQ(cpu->currentSpeed, 0);
    EXPECT_EQ(race.finishedPosition, 0);
}

TEST_F(TriggerFixture, FallingIntoWaterEndsTheRunnersRaceQuietly) {
    Haptics::SetBackend(nullptr);
    Haptics::recorder()->Clear();  // only what this race does counts
    race.vibrateOff = false;
    race.waterPosDistance = 0.1f;
    Volume(4, {30, -1.5f, 100}, {30, 3, 60});  // the sea beside the first straight
    auto dropInto = [&](Vector3 at) {
        runners::ComputerScript* cpu = Place(100);
        StartRace({cpu});
        cpu->currentSpeed = cpu->topSpeed = 0;
        cpu->inAir = true;
        cpu->rb->SetUseGravity(true);
        cpu->transform().SetPosition(at);
        return cpu;
    };
    runners::ComputerScript* cpu = dropInto({25, 4, 100});
    Seconds(1.5f);
    ASSERT_TRUE(cpu->inWater);
    EXPECT_FLOAT_EQ(cpu->distanceTravelled, 0.1f);  // behind everyone still running
    EXPECT_FALSE(cpu->rb->useGravity());
    EXPECT_TRUE(cpu->anim->GetBool("IsSwimming"));
    EXPECT_FALSE(cpu->anim->GetBool("IsFalling"));
    EXPECT_FALSE(cpu->shadow->activeSelf());
    EXPECT_TRUE(race.waterSplash->activeSelf());
    EXPECT_FLOAT_EQ(race.waterSplash->transform().Position().y, -1.6f);
    runners::ComputerScript* second = dropInto({35, 4, 110});
    Seconds(1.5f);
    EXPECT_TRUE(second->inWater);
    EXPECT_FLOAT_EQ(second->distanceTravelled, 0.2f);
    EXPECT_NEAR(race.waterPosDistance, 0.3f, 1e-6f);

    // It sinks to -1.88 over 2 s and stays there.
    const Vector3 p = cpu->transform().Position();
    EXPECT_NEAR(p.y, -1.88f, 1e-3f);
    Seconds(1.0f);
    EXPECT_EQ(cpu->transform().Position(), p);
    const std::vector<GameObject*> ripples = scene.FindGameObjectsWithTag("Ripple");
    ASSERT_EQ(ripples.size(), 2u);
    EXPECT_FLOAT_EQ(ripples[0]->transform().Position().y, -1.6f);
    EXPECT_NEAR(ripples[0]->transform().Position().x, 25.1f, 0.05f);
    EXPECT_TRUE(Haptics::recorder()->events().empty());  // AI runners never vibrate

    // A runner in the water ignores trampolines until it is teleported back.
    Touch(*cpu, 8);
    EXPECT_FALSE(cpu->justLaunched);
    EXPECT_FALSE(cpu->rb->useGravity());
}

TEST_F(TriggerFixture, SmallTrampolineLaunchesAFourSecondFlightBackOntoTheRoad) {
    Volume(8, {0, 0.5f, 60}, {9, 1, 2});
    runners::ComputerScript* cpu = Runner(20, 25);
    cpu->smartAirAI = false;
    int frame = 0;
    while (!cpu->inAir && frame < 300) {
        Frames(1);
        ++frame;
    }
    ASSERT_TRUE(cpu->inAir);
    EXPECT_TRUE(cpu->justLaunched);
    EXPECT_TRUE(cpu->rb->useGravity());
    EXPECT_TRUE(cpu->anim->GetBool("IsFalling"));
    EXPECT_TRUE(cpu->trampolineSplash->activeSelf());
    EXPECT_EQ(cpu->trampolineSplash->transform().LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_FALSE(cpu->targetLocked);
    Seconds(0.5f);
    EXPECT_FALSE(cpu->justLaunched);
    EXPECT_GT(cpu->transform().Position().y, 5.0f);
    int flight = 30;
    float peak = 0.0f;
    while (cpu->inAir && flight < 600) {
        Frames(1);
        ++flight;
        peak = std::max(peak, cpu->transform().Position().y);
    }
    EXPECT_FALSE(cpu->inAir);
    EXPECT_NEAR(flight * kFrame, 4.2f, 0.15f);
    EXPECT_NEAR(peak, 20.601f * 20.601f / (2 * 9.81f), 0.6f);
    EXPECT_FALSE(cpu->rb->useGravity());
    EXPECT_TRUE(cpu->anim->GetBool("IsRolling"));
    Frames(1);
    EXPECT_FLOAT_EQ(cpu->transform().Position().y, 0.0f);
    // Put back on the path about a flight's length further on (25 m/s for 4.2 s).
    EXPECT_NEAR(cpu->distanceTravelled, 60.0f + 25.0f * 4.2f, 6.0f);
    EXPECT_LE(std::fabs(OffsetOf(*cpu)), kRoadHalfWidth);
}

// A launch that cannot lift the runner (a slab just over its head takes the impulse, as a
// runner coming down on it would) leaves it on the road: once the launch is no longer fresh,
// it has landed.
TEST_F(TriggerFixture, ALaunchThatCannotLiftTheRunnerEndsOnTheRoad) {
    runners::ComputerScript* cpu = Runner(20, 0);  // standing, so it stays under the slab
    cpu->smartAirAI = false;
    GameObject* slab = scene.CreateGameObject("slab");
    slab->transform().SetPosition({0, 1.97f, 20});  // 2 cm over the capsule's top
    slab->AddComponent<BoxCollider>(Vector3{6, 0.2f, 10});
    Frames(2);
    Touch(*cpu, 8);
    Seconds(0.4f);
    EXPECT_TRUE(cpu->inAir);
    EXPECT_TRUE(cpu->justLaunched);
    Seconds(0.2f);
    EXPECT_FALSE(cpu->justLaunched);
    EXPECT_FALSE(cpu->inAir);
    EXPECT_FALSE(cpu->rb->useGravity());
}

TEST_F(TriggerFixture, AirTargetChoiceAtASmallTrampoline) {
    const int farMarker = path->GetPointIndexAtDistance(900.0f, EndOfPathMode::Stop);
    struct Case {
        const char* what;
        float distance;
        float radius;  // jumpDetectionDistance
        bool smartAir, smartSuperAir;
        Vector3 bigTrampoline;  // y < 0: none
        bool locked;
        int point;
    };
    const Case cases[] = {
        {"a plain flyer never aims", 520, 135, false, false, {0, -1, 0}, false, 0},
        // Across the hairpin the farthest marker in range (900) is 375 m further along the road.
        {"aims across the hairpin", 520, 135, true, false, {0, -1, 0}, true, farMarker},
        {"too little gain on a straight", 150, 135, true, false, {0, -1, 0}, false, 0},
        {"a big trampoline 120 away instead", 150, 135, true, true, {0, 0, 270}, true, -1},
        {"a big trampoline too near", 150, 135, true, true, {0, 0, 210}, false, 0},
        {"no aiming in the last 15 percent", 950, 135, true, true, {0, -1, 0}, false, 0},
    };
    for (const Case& c : cases) {
        runners::ComputerScript* cpu = Place(c.distance);
        StartRace({cpu});
        cpu->smartAirAI = c.smartAir;
        cpu->smartSuperAirAI = c.smartSuperAir;
        cpu->jumpDetectionDistance = c.radius;
        cpu->jumpThresholdDistance = 150.0f;
        cpu->targetLocked = true;  // from an earlier flight
        GameObject* big = nullptr;
        if (c.bigTrampoline.y >= 0) big = Volume(10, c.bigTrampoline, {6, 1, 6});
        Touch(*cpu, 8);
        EXPECT_TRUE(cpu->inAir) << c.what;
        EXPECT_EQ(cpu->targetLocked, c.locked) << c.what;
        if (c.locked) {
            EXPECT_EQ(cpu->targetPoint, c.point) << c.what;
            if (c.point < 0) {
                EXPECT_EQ(cpu->targetPosition, c.bigTrampoline) << c.what;
            }
        }
        if (big) scene.DestroyImmediate(big);
        scene.DestroyImmediate(cpu->gameObject());
    }
}

TEST_F(TriggerFixture, BigTrampolineAimsAtTheFarthestMarkerAtAnyDistanceAndCheers) {
    runners::ComputerScript* cpu = Place(520);
    StartRace({cpu});
    cpu->smartAirAI = true;
    Touch(*cpu, 10);
    EXPECT_TRUE(cpu->targetLocked);
    EXPECT_EQ(cpu->targetPoint, path->GetPointIndexAtDistance(1000.0f, EndOfPathMode::Stop));
    EXPECT_EQ(cpu->trampolineSplash->transform().LocalScale(), (Vector3{6, 6, 6}));
    EXPECT_TRUE(cpu->emojiBubble->activeSelf());
    const SpritePtr shown = cpu->emojiIcon->sprite;
    EXPECT_TRUE(shown == race.emojisHappy[0] || shown == race.emojisHappy[1]);
    EXPECT_FALSE(cpu->myName->enabled());
    // Launched 1.4 times as hard as by a small one.
    EXPECT_NEAR(cpu->rb->velocity().y, 1.4f * cpu->jumpForce, 0.01f);

    runners::ComputerScript* plain = Place(520);
    plain->smartAirAI = false;
    plain->targetLocked = true;
    Touch(*plain, 10);
    EXPECT_FALSE(plain->targetLocked);
}

TEST_F(TriggerFixture, ObstacleStumblesUnlessInSuperSpeed) {
    runners::ComputerScript* cpu = Runner(20, 20);
    Touch(*cpu, 11);
    EXPECT_EQ(cpu->currentSpeed, 1);
    Frames(1);
    EXPECT_EQ(cpu->anim->CurrentStateName(), "Stumble");
    cpu->superSpeed = true;
    cpu->currentSpeed = 40;
    Touch(*cpu, 11);
    EXPECT_EQ(cpu->currentSpeed, 40);
}

TEST_F(TriggerFixture, PowerupGivesSuperSpeedUnlessJustTeleportedOrPushed) {
    const scene::PropTemplates props = scene::MakePropTemplates(content::GameClips::Shared(), &race);
    struct Case {
        bool teleported, pushed;
        bool taken;
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        runners::ComputerScript* cpu = Runner(20, 20);
        cpu->justTeleported = c.teleported;
        cpu->justPushed = c.pushed;
        GameObject* pickup = scene.Instantiate(props.powerup, {0, 0, 200}, Quaternion::identity());
        Frames(1);
        auto* script = pickup->GetComponentInChildren<props::PowerupScript>();
        ASSERT_NE(script, nullptr);
        cpu->OnTriggerEnter(*script->sCollider);
        EXPECT_EQ(cpu->superSpeed, c.taken);
        EXPECT_EQ(cpu->topSpeed, c.taken ? 60 : 20);
        EXPECT_EQ(script->sCollider->enabled(), !c.taken);  // a taken pickup hides
        if (c.taken) {
            EXPECT_TRUE(cpu->electricParticles->activeSelf());
            EXPECT_TRUE(cpu->trailRend->emitting);
            EXPECT_EQ(cpu->emojiIcon->sprite, race.emojisHappy[2]);
        }
        scene.DestroyImmediate(pickup);
        scene.DestroyImmediate(cpu->gameObject());
    }
}

TEST_F(TriggerFixture, FinishLineRecordsThePlaceAndWalksToTheStandingSpot) {
    GameObject* trackObject = scene.CreateGameObject("track");
    auto* track = trackObject->AddComponent<track::Track>();
    for (int i = 0; i < 3; ++i) {
        GameObject* spot = scene.CreateGameObject("spot");
        spot->transform().SetPosition({10.0f + 3.0f * i, 2.0f, 1300.0f});
        track->finishPositions.push_back(spot);
    }
    track->firstName = scene.CreateGameObject("firstName")->AddComponent<TextRenderer>();
    track->flag1 = scene.CreateGameObject("flag1")->AddComponent<SpriteRenderer>();
    smallRace.liveTrack = trackObject->GetComponent<track::Track>();

    runners::ComputerScript* winner = Runner(20, 20);
    runners::ComputerScript* second = Runner(20, 20);
    runners::ComputerScript* fourth = Runner(20, 20);
    Touch(*winner, 14);
    Touch(*winner, 14);  // once only
    Touch(*second, 14);
    EXPECT_EQ(race.finishedPosition, 2);
    EXPECT_EQ(winner->finishPosition, 1);
    EXPECT_EQ(second->finishPosition, 2);
    EXPECT_TRUE(winner->finishedRace);
    EXPECT_FLOAT_EQ(winner->distanceTravelled, race.totalDistance);
    EXPECT_FLOAT_EQ(race.leaders.firstPosition, race.totalDistance);
    EXPECT_EQ(track->firstName->text, winner->myName->text);
    EXPECT_EQ(track->flag1->sprite, winner->flag->sprite);

    race.finishedPosition = 3;
    Touch(*fourth, 14);  // more finishers than spots: it stops where it is
    EXPECT_EQ(fourth->finishPosition, 4);
    const Vector3 fourthAt = fourth->transform().Position();

    Seconds(2.05f);
    EXPECT_NEAR(Vector3::Distance(winner->transform().Position(), {10, 0, 1300}), 0.0f, 1e-3f);
    EXPECT_TRUE(winner->anim->GetBool("IsDancing"));
    EXPECT_FALSE(winner->anim->GetBool("IsRunning"));
    EXPECT_NEAR(fourth->transform().Position().x, fourthAt.x, 1e-3f);
    EXPECT_FALSE(fourth->anim->GetBool("IsDancing"));
    const std::string_view sulk = fourth->anim->CurrentStateName();
    EXPECT_TRUE(sulk == "Upset" || sulk == "Idle") << sulk;
    // Finished runners are moved only by their finish tweens.
    const float d = winner->distanceTravelled;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(winner->distanceTravelled, d);
}

TEST_F(TriggerFixture, WallKnocksTheRunnerBackAndNearbyRunnersLaugh) {
    const scene::PropTemplates props = scene::MakePropTemplates(content::GameClips::Shared(), &race);
    GameObject* wallRoot = scene.Instantiate(props.wall, {0, 0, 300}, Quaternion::identity());
    Frames(1);
    auto* wall = wallRoot->GetComponentInChildren<props::WallExploder>();
    ASSERT_NE(wall, nullptr);
    Collider* wallCollider = wall->GetComponent<Collider>();
    ASSERT_NE(wallCollider, nullptr);

    runners::ComputerScript* crasher = Runner(20, 20);
    std::vector<runners::ComputerScript*> near;
    for (int i = 0; i < 12; ++i) near.push_back(Runner(14.0f + i, 20));
    runners::ComputerScript* far = Place(200);
    Frames(1);
    crasher->OnTriggerEnter(*wallCollider);
    EXPECT_FALSE(wall->isStanding());
    EXPECT_EQ(crasher->currentSpeed, -6);
    EXPECT_TRUE(crasher->emojiBubble->activeSelf());
    EXPECT_NE(std::find(race.emojisHit.begin(), race.emojisHit.end(), crasher->emojiIcon->sprite), race.emojisHit.end());
    int laughing = 0;
    for (runners::ComputerScript* r : near) laughing += r->emojiBubble->activeSelf();
    EXPECT_GE(laughing, 2);   // each laughs on a draw of 0 to 4
    EXPECT_LE(laughing, 10);
    EXPECT_FALSE(far->emojiBubble->activeSelf());
    Frames(1);
    EXPECT_EQ(crasher->anim->CurrentStateName(), "KnockedBack");

    // In super speed (or in the air) the wall still bursts, the runner goes on.
    runners::ComputerScript* fast = Runner(30, 40);
    fast->superSpeed = true;
    fast->OnTriggerEnter(*wallCollider);
    EXPECT_EQ(fast->currentSpeed, 40);
    EXPECT_FALSE(fast->emojiBubble->activeSelf());
}

TEST_F(TriggerFixture, FinishSensorIsNothingToAnAIRunner) {
    runners::ComputerScript* cpu = Runner(20, 20);
    Touch(*cpu, 22);
    EXPECT_FALSE(cpu->finishedRace);
    EXPECT_EQ(cpu->currentSpeed, 20);
}

TEST_F(TriggerFixture, ALongFrameThroughTheFinishLineStillFinishesOnce) {
    // The finish line as a track has it: a trigger 1 m deep across the road, on a child.
    GameObject* trackObject = scene.CreateGameObject("track");
    auto* track = trackObject->AddComponent<track::Track>();
    GameObject* line = scene.CreateGameObject("finish line");
    line->transform().SetPosition({0, 0, 400});
    GameObject* trigger = Volume(14, {0, 3, 400}, {13, 10, 1});
    trigger->transform().SetParent(&line->transform(), true);
    track->finishLine = line;
    smallRace.liveTrack = trackObject->GetComponent<track::Track>();

    struct Case {
        const char* what;
        float frame;
        bool finishes;
    };
    // 45 m/s: 15 m in a third of a second, clean over the line; 0.75 m at 60 frames a second.
    const Case cases[] = {{"a frame of 1/3 s", 1.0f / 3.0f, true}, {"frames of 1/60 s", kFrame, true}};
    for (const Case& c : cases) {
        race.finishedPosition = 0;
        runners::ComputerScript* cpu = Place(392);
        cpu->smartAI = true;  // keeps its line
        StartRace({cpu});
        cpu->currentSpeed = cpu->topSpeed = cpu->maxSpeed = 45;
        for (float t = 0; t < 1.0f; t += c.frame) scene.Frame(c.frame);
        EXPECT_EQ(cpu->finishedRace, c.finishes) << c.what;
        EXPECT_EQ(cpu->finishPosition, 1) << c.what;
        EXPECT_EQ(race.finishedPosition, 1) << c.what << ": crossed once";
        scene.DestroyImmediate(cpu->gameObject());
    }
}

TEST_F(TriggerFixture, BackingOffAWallEndsAtTheSameTimeAtAnyFrameRate) {
    // -6 after a wall, one unit every second sixtieth of a second: above 0 after 14/60 s.
    for (float frame : {1.0f / 20.0f, kFrame, 1.0f / 240.0f}) {
        runners::ComputerScript* cpu = Runner(100, 20);
        cpu->currentSpeed = -6;
        cpu->speedTickCount = 0;
        float t = 0.0f;
        while (cpu->currentSpeed <= 0 && t < 2.0f) {
            scene.Frame(frame);
            t += frame;
        }
        EXPECT_NEAR(t, 14.0f / 60.0f, frame) << "frames of " << frame << " s";
        scene.DestroyImmediate(cpu->gameObject());
    }
}

}  // namespace
}  // namespace computer_test
