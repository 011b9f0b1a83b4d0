// AI runner collisions: bumps and their locks, being pushed, landing, and layer 20.
#include "runners/ComputerFixture.h"

namespace computer_test {
namespace {

// Most tests call OnCollisionEnter themselves with a hand-made Collision, so the rule under test
// does not depend on the physics world finding a contact. The catching-up test and the layer 20
// test step frames instead and let the contact arise by itself.
class CollisionFixture : public ComputerFixture {
protected:
    // An AI runner on the first straight at a steady speed, past its first ten seconds.
    runners::ComputerScript* Runner(float distance, float offset, int speed) {
        runners::ComputerScript* cpu = Place(distance, offset);
        cpu->smartAI = true;  // nothing is seen ahead here: it keeps its line
        StartRace({cpu});
        // Set-up leaves the bump lock on, and it would otherwise clear only ten seconds after
        // StartRace. Clearing it here saves stepping 600 frames.
        cpu->SwitchOffJustBumped();
        // This has to follow StartRace, which sets its own starting speeds. With current and top
        // speed equal, the ramp has nothing to change.
        cpu->currentSpeed = cpu->topSpeed = cpu->maxSpeed = speed;
        return cpu;
    }
    // Only gameObject is filled in. The Collision holds a pointer to the other object, which must
    // stay alive during the call.
    static Collision With(GameObject& other) {
        Collision c;
        c.gameObject = &other;
        return c;
    }
};

TEST_F(CollisionFixture, ABumpNeedsThirtyAndPushesTheOtherAIRunner) {
    struct Case {
        int speed;
        bool pushes;
    };
    // 29 and 30 pin the threshold from both sides: thirty itself already bumps.
    const Case cases[] = {{29, false}, {30, true}, {45, true}};
    for (const Case& c : cases) {
        runners::ComputerScript* bumper = Runner(100, 0, c.speed);
        runners::ComputerScript* other = Runner(101.5f, 0.5f, 20);
        bumper->OnCollisionEnter(With(*other->gameObject()));
        EXPECT_EQ(other->inAir, c.pushes) << c.speed;
        EXPECT_EQ(bumper->justBumped, c.pushes) << c.speed;
        if (c.pushes) {
            EXPECT_TRUE(other->justPushed);
            EXPECT_TRUE(other->justLaunched);
            EXPECT_TRUE(other->rb->useGravity());
            // No frame has run since the call, so this is the launch velocity before gravity
            // changes it.
            const Vector3 v = other->rb->velocity();
            EXPECT_GE(v.y, 15.0f);
            EXPECT_LE(v.y, 25.0f);
            EXPECT_GT(v.z, 0.0f);  // away from the bumper, which came from behind
            EXPECT_TRUE(other->trailRendPushed->emitting);
            // DeltaAngle gives the shortest signed turn, so a yaw read as 330 degrees compares as
            // -30.
            EXPECT_NEAR(Mathf::DeltaAngle(0.0f, other->character->transform().LocalEulerAngles().y), -30.0f, 1e-3f);
            EXPECT_TRUE(bumper->hitParticles->activeSelf());
            EXPECT_FLOAT_EQ(bumper->hitParticles->transform().Position().y, 0.75f);
            EXPECT_FALSE(other->justBumped);  // being pushed leaves the pushed runner's lock alone
        }
        // Both go before the next case, which places a new pair at the same spots.
        scene.DestroyImmediate(bumper->gameObject());
        scene.DestroyImmediate(other->gameObject());
    }
}

TEST_F(CollisionFixture, NoBumpFromTheAirOrIntoSuperSpeedOrAPlainBody) {
    // At 40 with its lock off this runner could bump, so each refusal below comes from the one
    // condition being tried.
    runners::ComputerScript* bumper = Runner(100, 0, 40);
    runners::ComputerScript* fast = Runner(102, 0, 20);
    fast->superSpeed = true;
    bumper->OnCollisionEnter(With(*fast->gameObject()));
    EXPECT_FALSE(fast->inAir);
    EXPECT_FALSE(bumper->justBumped);

    GameObject* notAnAI = scene.CreateGameObject("player-like");
    // It has a layer but no ComputerScript: layer 13 alone must not start a bump.
    notAnAI->layer = 13;
    bumper->OnCollisionEnter(With(*notAnAI));
    EXPECT_FALSE(bumper->justBumped);

    runners::ComputerScript* other = Runner(104, 0, 20);
    bumper->inAir = true;
    bumper->OnCollisionEnter(With(*other->gameObject()));
    EXPECT_FALSE(other->inAir);
}

TEST_F(CollisionFixture, TheBumpLockHoldsFourSeconds) {
    runners::ComputerScript* bumper = Runner(100, 0, 40);
    runners::ComputerScript* first = Runner(102, 0, 20);
    runners::ComputerScript* second = Runner(104, 0, 20);
    bumper->OnCollisionEnter(With(*first->gameObject()));
    ASSERT_TRUE(first->inAir);
    // 234 frames, six short of the 240 that make four seconds; the 0.2 s further down brings the
    // total to 246, just past the end of the lock.
    Seconds(3.9f);
    // Set again after the frames, so that a refusal comes from the lock and not from a speed under
    // thirty.
    bumper->currentSpeed = 40;
    bumper->OnCollisionEnter(With(*second->gameObject()));
    EXPECT_FALSE(second->inAir);  // not even another runner
    Seconds(0.2f);
    EXPECT_FALSE(bumper->justBumped);
    bumper->currentSpeed = 40;
    bumper->OnCollisionEnter(With(*second->gameObject()));
    EXPECT_TRUE(second->inAir);
}

TEST_F(CollisionFixture, FastRunnerCatchingUpKnocksTheOtherIntoTheAir) {
    // Both keep the same offset, so their lines meet: the 20 m gap closes at 40 - 18 = 22 m/s, in
    // about 0.9 s. The 240-frame cap is four seconds, and a missed contact then fails the
    // assertion instead of looping forever.
    runners::ComputerScript* slow = Runner(120, 1.0f, 18);
    runners::ComputerScript* fast = Runner(100, 1.0f, 40);
    int frames = 0;
    while (!slow->inAir && frames < 240) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(slow->inAir) << "the physics world reported no contact";
    EXPECT_TRUE(fast->justBumped);
    EXPECT_FALSE(fast->inAir);
    // It drifts to the middle of the road while it flies, then lands back on it.
    Seconds(2.1f);
    EXPECT_NEAR(OffsetOf(*slow), 0.0f, 1e-3f);
    frames = 0;
    while (slow->inAir && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(slow->inAir);
    EXPECT_FALSE(slow->justPushed);
    EXPECT_FALSE(slow->trailRendPushed->emitting);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, slow->character->transform().LocalEulerAngles().y), 0.0f, 1e-3f);  // tilt undone
}

TEST_F(CollisionFixture, NoAIRunnerBumpsDuringTheFirstTenSeconds) {
    // Place is used instead of Runner, which would switch the lock off.
    runners::ComputerScript* bumper = Place(100);
    runners::ComputerScript* other = Place(102);
    StartRace({bumper, other});
    // 594 frames, then 12 more below: the two attempts fall on either side of the unlock at frame
    // 600.
    Seconds(9.9f);
    bumper->currentSpeed = 40;
    bumper->OnCollisionEnter(With(*other->gameObject()));
    EXPECT_FALSE(other->inAir);
    Seconds(0.2f);
    bumper->currentSpeed = 40;
    bumper->OnCollisionEnter(With(*other->gameObject()));
    EXPECT_TRUE(other->inAir);
}

TEST_F(CollisionFixture, LandingPutsTheRunnerBackOnThePathKeepingItsSide) {
    GameObject* road = scene.Find("road");
    struct Case {
        float x;          // where it comes down, across the first straight
        float offset;     // its model's offset in flight
        float expected;   // offset after the landing
    };
    // The expected offset is x plus the model's offset, drawn 0.1 toward the centre line and
    // limited to the road's half width: 3.0 + 0.0 gives 2.9, -2.0 + 0.5 = -1.5 gives -1.4, and 8.0
    // stops at 4.5.
    const Case cases[] = {
        {3.0f, 0.0f, 2.9f},    // windowed search: 0.1 less
        {-2.0f, 0.5f, -1.4f},  // the left side: the right probe is nearer the path
        {8.0f, 0.0f, 4.5f},    // never off the road
    };
    for (const Case& c : cases) {
        runners::ComputerScript* cpu = Place(200, c.offset);
        StartRace({cpu});
        cpu->inAir = true;
        cpu->rb->SetUseGravity(true);
        // The runner was placed at distance 200 but comes down at z 250, so the 250 expected below
        // can only come from the landing finding its place on the path again.
        cpu->transform().SetPosition({c.x, 0.0f, 250});
        cpu->OnCollisionEnter(With(*road));
        EXPECT_FALSE(cpu->inAir) << c.x;
        EXPECT_NEAR(cpu->distanceTravelled, 250.0f, 0.01f) << c.x;
        EXPECT_NEAR(OffsetOf(*cpu), c.expected, 0.02f) << c.x;
        EXPECT_FALSE(cpu->rb->useGravity());
        EXPECT_TRUE(cpu->anim->GetBool("IsRolling"));
        scene.DestroyImmediate(cpu->gameObject());
    }
}

TEST_F(CollisionFixture, TouchingTheRoadRightAfterALaunchIsNoLanding) {
    GameObject* road = scene.Find("road");
    runners::ComputerScript* cpu = Place(200);
    StartRace({cpu});
    cpu->inAir = true;
    cpu->justLaunched = true;
    cpu->OnCollisionEnter(With(*road));
    EXPECT_TRUE(cpu->inAir);
    race.raceStarted = false;  // nor before the race
    // Cleared so that the race not having started is the only thing left to prevent the landing.
    cpu->justLaunched = false;
    cpu->OnCollisionEnter(With(*road));
    EXPECT_TRUE(cpu->inAir);
}

TEST_F(CollisionFixture, LayerTwentyPutsTheRunnerOutWhereItStops) {
    // Twelve metres wide against a nine metre road, so no sideways move on the road gets past it.
    Volume(20, {0, 1, 140}, {12, 2, 1}, false);  // a solid barrier across the road
    runners::ComputerScript* cpu = Runner(100, 0, 20);
    // The 40 m to the barrier take two seconds at 20 m/s, which leaves a second to spare.
    Seconds(3.0f);
    ASSERT_TRUE(cpu->inWater);
    // The distance drops to 1 although the runner had passed 100.
    EXPECT_FLOAT_EQ(cpu->distanceTravelled, 1.0f);
    EXPECT_TRUE(cpu->rb->isKinematic());
    EXPECT_EQ(cpu->anim->CurrentStateName(), "Upset");
    EXPECT_FALSE(cpu->anim->GetBool("IsRunning"));
    const Vector3 p = cpu->transform().Position();
    EXPECT_LT(p.z, 140.0f);
    Seconds(1.0f);
    // Compared exactly: once out, the runner must not drift at all.
    EXPECT_EQ(cpu->transform().Position(), p);
}

}  // namespace
}  // namespace computer_test
