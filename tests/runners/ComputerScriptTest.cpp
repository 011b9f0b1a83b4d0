// AI runner locomotion: set-up, the ramp, the race start, pacing, ground motion and lean.
#include "runners/ComputerFixture.h"

namespace computer_test {
namespace {

TEST_F(ComputerFixture, SetupPutsRunnersOnTheCentreLineAtHeightZeroKeepingTheirSide) {
    struct Case {
        Vector3 start;
        float offset;  // expected sideways offset
    };
    const Case cases[] = {
        {{-3.0f, 0.0f, 10.0f}, -3.0f},  // left of the centre line: negative
        {{2.5f, 0.0f, 14.0f}, 2.5f},
        {{-1.0f, 0.0f, 30.0f}, -1.0f},
        {{4.0f, 0.0f, 22.0f}, 4.0f},
    };
    for (const Case& c : cases) {
        runners::ComputerScript* cpu = Spawn(c.start);
        const Vector3 p = cpu->transform().Position();
        EXPECT_FLOAT_EQ(p.y, 0.0f) << c.start.x;
        EXPECT_NEAR(p.x, 0.0f, 1e-4f) << c.start.x;
        EXPECT_NEAR(cpu->distanceTravelled, c.start.z, 1e-3f);
        EXPECT_NEAR(OffsetOf(*cpu), c.offset, 1e-3f) << c.start.x;
        // The model stays where the runner was placed, across the road.
        const Vector3 model = cpu->character->transform().Position();
        EXPECT_NEAR(model.x, c.start.x, 0.02f);
        EXPECT_NEAR(model.z, c.start.z, 1e-3f);
        EXPECT_NEAR(model.y, 0.0f, 0.011f);  // the model sits 0.01 into the frame's local X
        // Idle and reset for the start.
        EXPECT_EQ(cpu->currentSpeed, 0);
        EXPECT_EQ(cpu->topSpeed, 0);
        EXPECT_EQ(cpu->maxSpeed, 15);
        EXPECT_TRUE(cpu->justBumped);
        EXPECT_FALSE(cpu->myName->gameObject()->activeSelf());
        EXPECT_FALSE(cpu->myName->text.empty());
        EXPECT_EQ(cpu->anim->CurrentStateName(), "Idle");
        EXPECT_GE(cpu->detectionDistance, 6.0f);
        EXPECT_LE(cpu->detectionDistance, 12.0f);
    }
}

TEST_F(ComputerFixture, SetupBringsARunnerPlacedHighDownToTheRoad) {
    runners::ComputerScript* cpu = Spawn({-2.0f, 6.0f, 12.0f});
    EXPECT_FLOAT_EQ(cpu->transform().Position().y, 0.0f);
    EXPECT_LT(OffsetOf(*cpu), 0.0f);  // still on its own side
    EXPECT_FALSE(cpu->rb->useGravity());
    EXPECT_FALSE(cpu->rb->isKinematic());
}

TEST_F(ComputerFixture, SetupPaintsTheBodyTextureAndAFlag) {
    runners::ComputerScript* a = Spawn({1, 0, 10}, 3);
    runners::ComputerScript* b = Spawn({-1, 0, 12}, 9);  // past the end of the list: wraps, never out of range
    ASSERT_GE(a->textures.size(), 7u);
    EXPECT_EQ(a->smr->texture, a->textures[3]);
    EXPECT_EQ(b->smr->texture, b->textures[9 % b->textures.size()]);
    EXPECT_TRUE(a->flag->sprite);
}

TEST_F(ComputerFixture, RampMovesOneUnitEverySecondSixtiethOfASecond) {
    struct Case {
        int from;
        int top;
        int frames;  // until the speed first reaches `reach`
        int reach;
    };
    // At 60 frames a second, one unit every second frame: 0 to 15 in 30 frames; -6 (a wall) back above 0 in 14.
    const Case cases[] = {{0, 15, 30, 15}, {-6, 15, 14, 1}, {20, 15, 10, 15}};
    for (const Case& c : cases) {
        runners::ComputerScript* cpu = Spawn({0, 0, 20});
        cpu->currentSpeed = c.from;
        cpu->topSpeed = c.top;
        cpu->speedTickCount = 0;
        Frames(c.frames - 1);
        EXPECT_NE(cpu->currentSpeed, c.reach) << c.from;
        Frames(1);
        EXPECT_EQ(cpu->currentSpeed, c.reach) << c.from;
        Frames(60);
        EXPECT_EQ(cpu->currentSpeed, c.top);
        EXPECT_FLOAT_EQ(cpu->anim->GetFloat("RunSpeed"), static_cast<float>(c.top));
    }
}

TEST_F(ComputerFixture, SkillsAreDrawnFromTheTrackLevel) {
    struct Case {
        int trackLevel;
        float smart, air, superAir;  // expected shares
    };
    const Case cases[] = {{0, 0, 0, 0}, {1, 0.8f, 0.5f, 0}, {3, 0.8f, 0.5f, 0}, {4, 0.8f, 0.5f, 0.25f}, {9, 0.8f, 0.5f, 0.25f}};
    for (const Case& c : cases) {
        race.trackLevel = c.trackLevel;
        runners::ComputerScript* cpu = Spawn({0, 0, 10});
        const int n = 600;
        int smart = 0, air = 0, superAir = 0;
        for (int i = 0; i < n; ++i) {
            cpu->Setup(0);
            smart += cpu->smartAI;
            air += cpu->smartAirAI;
            superAir += cpu->smartSuperAirAI;
            // Aiming at big trampolines is part of aiming flights.
            if (cpu->smartSuperAirAI) {
                EXPECT_TRUE(cpu->smartAirAI);
            }
        }
        EXPECT_NEAR(smart / float(n), c.smart, 0.06f) << "track " << c.trackLevel;
        EXPECT_NEAR(air / float(n), c.air, 0.06f) << "track " << c.trackLevel;
        EXPECT_NEAR(superAir / float(n), c.superAir, 0.06f) << "track " << c.trackLevel;
    }
}

TEST_F(ComputerFixture, StartRaceSetsSpeedsAndClearsTheBumpLockTenSecondsLater) {
    runners::ComputerScript* cpu = Spawn({1, 0, 20});
    StartRace({cpu});
    EXPECT_EQ(cpu->topSpeed, 15);
    EXPECT_GE(cpu->currentSpeed, 3);
    EXPECT_LE(cpu->currentSpeed, 10);
    EXPECT_TRUE(cpu->anim->GetBool("IsRunning"));
    Frames(599);
    EXPECT_TRUE(cpu->justBumped);  // no AI runner bumps during the first ten seconds
    Frames(1);
    EXPECT_FALSE(cpu->justBumped);
}

TEST_F(ComputerFixture, ANewSetupDropsTheLastRaceBumpUnlock) {
    runners::ComputerScript* cpu = Spawn({1, 0, 20});
    StartRace({cpu});
    Seconds(4.0f);
    race.raceStarted = false;
    cpu->Setup(0);
    Seconds(7.0f);  // past the old race's ten seconds
    EXPECT_TRUE(cpu->justBumped);
    StartRace({cpu});
    Seconds(10.0f);
    EXPECT_FALSE(cpu->justBumped);
}

TEST_F(ComputerFixture, PacingSetsTheCeilingFromThePlaceExceptInSuperSpeed) {
    runners::ComputerScript* cpu = Spawn({0, 0, 20});
    cpu->position = 7;
    cpu->UpdateSpeed();
    EXPECT_EQ(cpu->maxSpeed, 22);
    EXPECT_EQ(cpu->topSpeed, 22);
    cpu->AdjustSpeed(26);
    EXPECT_EQ(cpu->maxSpeed, 26);
    EXPECT_EQ(cpu->topSpeed, 26);
    cpu->superSpeed = true;
    cpu->topSpeed = 60;
    cpu->UpdateSpeed();
    cpu->AdjustSpeed(12);
    EXPECT_EQ(cpu->topSpeed, 60);
    EXPECT_EQ(cpu->maxSpeed, 26);
}

TEST_F(ComputerFixture, StandsStillBeforeTheRaceAndRunsAlongThePathAfter) {
    runners::ComputerScript* cpu = Spawn({2, 0, 20});
    cpu->smartAI = true;  // no detector sees anything here, so it keeps its line
    const float start = cpu->distanceTravelled;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(cpu->distanceTravelled, start);
    StartRace({cpu});
    cpu->currentSpeed = 20;
    cpu->topSpeed = 20;
    Seconds(2.0f);
    EXPECT_NEAR(cpu->distanceTravelled, start + 40.0f, 0.01f);
    const Transform& t = cpu->transform();
    EXPECT_NEAR(t.Position().x, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(t.Position().y, 0.0f);
    EXPECT_NEAR(t.Position().z, start + 40.0f, 2.5f);  // it trails the path point a little
    const Vector3 e = t.EulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 270.0f, 1e-3f);
    EXPECT_NEAR(OffsetOf(*cpu), 2.0f, 1e-3f);
}

TEST_F(ComputerFixture, LeanSamplesTheOffsetEveryFifthFrame) {
    runners::ComputerScript* cpu = Spawn({0, 0, 20});
    cpu->smartAI = true;
    StartRace({cpu});
    Transform& ct = cpu->character->transform();
    const Vector3 lp = ct.LocalPosition();
    ct.SetLocalPosition({lp.x, 1.0f, lp.z});
    Frames(5);
    EXPECT_FLOAT_EQ(cpu->changeX, 0.0f);
    EXPECT_NEAR(ct.LocalEulerAngles().x, 0.0f, 1e-3f);
    Frames(1);  // the sixth frame after the set-up samples
    EXPECT_FLOAT_EQ(cpu->changeX, -1.0f);
    // Tilted by changeX x 100 x (frame time x 5) about the model's local X: about -8.3 degrees.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, ct.LocalEulerAngles().x), -100.0f * kFrame * 5.0f, 0.01f);
    Frames(4);
    EXPECT_FLOAT_EQ(cpu->changeX, -1.0f);  // held until the next sample
    Frames(1);
    EXPECT_FLOAT_EQ(cpu->changeX, 0.0f);
}

TEST_F(ComputerFixture, NameLabelFacesTheCameraOnceShown) {
    runners::ComputerScript* cpu = Spawn({0, 0, 20});
    cpu->EnableName();
    EXPECT_TRUE(cpu->myName->enabled());
    EXPECT_TRUE(cpu->myName->gameObject()->activeSelf());
    Frames(1);
    const Transform& label = cpu->myName->transform();
    const Vector3 away = (label.Position() - cpu->mainCam->transform().Position()).normalized();
    EXPECT_NEAR(Vector3::Dot(label.Forward(), away), 1.0f, 1e-4f);
    EXPECT_NEAR(label.Position().y, 2.25f, 0.02f);
}

TEST_F(ComputerFixture, ShadowFollowsTheGroundAndGrowsWithHeight) {
    runners::ComputerScript* cpu = Spawn({0, 0, 20});
    Frames(1);
    EXPECT_EQ(cpu->shadow->transform().LocalScale(), (Vector3{0.15f, 0.2f, 0.15f}));
    cpu->inAir = true;
    cpu->rb->SetUseGravity(true);
    cpu->transform().SetPosition({0, 10, 20});
    Frames(1);
    const float d = cpu->shadow->transform().Position().y;
    EXPECT_NEAR(d, cpu->shadowOffset, 0.02f);  // on the road below
    EXPECT_GT(cpu->shadow->transform().LocalScale().x, 0.35f);  // about 10 m x 0.04
    cpu->inWater = true;
    Frames(1);
    EXPECT_FALSE(cpu->shadow->activeSelf());
}

}  // namespace
}  // namespace computer_test
