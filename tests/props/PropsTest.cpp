// The track props on their own: a scene with a controller for the sound switch, the real
// templates, real Bullet and tweens, frames of 1/60 s.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioBackend.h"
#include "content/GameClips.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/Tween.h"
#include "platform/visual/ModelRenderer.h"
#include "props/Balloon.h"
#include "props/PersonCrowd.h"
#include "props/PowerupScript.h"
#include "props/Seagul.h"
#include "props/TrampolineScript.h"
#include "props/WallExploder.h"
#include "track/RunnerLayers.h"
#include "scene/CollisionLayers.h"
#include "scene/PropTemplates.h"
#include "track/SmallRace.h"
#include "track/TrackPath.h"

using namespace platform;

namespace {

// Spawns track props one at a time, hits or triggers them by calling their methods directly, steps
// the scene and reads back their state. The templates are built from the shared clips and a
// pointer to the fixture's race state, so setting race.soundOff during a test reaches props
// already spawned. The member order matters: race refers into smallRace, and templates needs both
// clips and race to be initialised first. Before each test the random generator is reseeded, the
// collision layers are set and recorded sounds are dropped, so results repeat and sound counts
// start at zero.
struct PropsFixture : ::testing::Test {
    // The props read only the race's sound switch.
    tracktest::SmallRace smallRace;
    track::RaceState& race = smallRace.state;
    Scene scene;
    const content::GameClips& clips = content::GameClips::Shared();
    scene::PropTemplates templates = scene::MakePropTemplates(clips, &race);

    void SetUp() override {
        Random::InitState(11);
        scene::ConfigureCollisionLayers();
        if (auto* r = Audio::recorder()) r->Clear();
    }
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one: 0.05 s gives 3 frames and 4.95 s gives 297. The wall's timing test
    // depends on this being exact.
    void Seconds(float s) {
        int frames = static_cast<int>(s * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Frame(1.0f / 60.0f);
    }
    // Counts the recorded events that name this clip, leaving out stops, so a sound that was
    // started and then stopped counts once. It needs the recording audio backend, while SetUp also
    // copes without one.
    size_t Played(const std::string& clip) const {
        size_t n = 0;
        for (auto& e : Audio::recorder()->events())
            if (e.kind != AudioEvent::Kind::Stop && e.clip == clip) ++n;
        return n;
    }
};

TEST_F(PropsFixture, PowerupHidesForItsTimeWhileTheBoltKeepsSpinning) {
    GameObject* p = scene.Instantiate(templates.powerup, {0, 1, 0}, Quaternion::identity());
    auto* pickup = p->GetComponent<props::PowerupScript>();
    Seconds(0.1f);
    pickup->Taken();
    EXPECT_FALSE(pickup->sCollider->enabled());
    EXPECT_FALSE(pickup->mesh->enabled());
    EXPECT_FALSE(pickup->ps->activeSelf());
    float yawBefore = pickup->bolt->transform().LocalEulerAngles().y;
    // Together with the next wait this brackets the return: still hidden 0.1 s before
    // disappearTime, back 0.1 s after it.
    Seconds(pickup->disappearTime - 0.1f);
    EXPECT_FALSE(pickup->sCollider->enabled());
    EXPECT_NE(pickup->bolt->transform().LocalEulerAngles().y, yawBefore);  // still spinning
    Seconds(0.2f);
    EXPECT_TRUE(pickup->sCollider->enabled());
    EXPECT_TRUE(pickup->mesh->enabled());
    EXPECT_TRUE(pickup->ps->activeSelf());
    // The tween is looked up by the address of the bolt's transform, so this shows that hiding and
    // showing the pickup left the spin running.
    EXPECT_TRUE(Tween::IsTweening(&pickup->bolt->transform()));
}

TEST_F(PropsFixture, BounceRestsAtZeroAndPlaysOnlyWithSound) {
    GameObject* t = scene.Instantiate(templates.trampoline, {0, 0, 0}, Quaternion::identity());
    Seconds(0.05f);
    auto* tramp = t->GetComponent<props::TrampolineScript>();
    tramp->Bounce();
    EXPECT_EQ(Played("bounceSmall"), 1u);  // the sound starts with the sequence
    // The checks follow one bounce: the circle is still low 0.15 s in, raised at 0.65 s, and back
    // at zero by 1.65 s.
    Seconds(0.15f);
    EXPECT_LT(tramp->bounceCircle->transform().LocalPosition().y, 0.05f);
    Seconds(0.5f);
    EXPECT_GT(tramp->bounceCircle->transform().LocalPosition().y, 0.1f);
    Seconds(1.0f);
    EXPECT_NEAR(tramp->bounceCircle->transform().LocalPosition().y, 0.0f, 1e-5f);

    race.soundOff = true;
    tramp->Bounce();
    // Long enough for the whole second bounce. The count stays at 1 from the first bounce, while
    // the circle must still come to rest, so the switch silences the sound without cutting the
    // motion.
    Seconds(1.6f);
    EXPECT_EQ(Played("bounceSmall"), 1u);
    EXPECT_NEAR(tramp->bounceCircle->transform().LocalPosition().y, 0.0f, 1e-5f);
}

TEST_F(PropsFixture, BigTrampolinePlaysTheBigBounce) {
    GameObject* big = scene.CreateGameObject("BigTrampoline");
    // Attached to a bare object instead of spawned from a template. Both clips are counted below,
    // so playing the small sound as well would fail too.
    scene::AttachBigTrampoline(*big, clips, &race);
    Seconds(0.05f);
    big->GetComponent<props::TrampolineScript>()->Bounce();
    EXPECT_EQ(Played("bounceBig"), 1u);
    EXPECT_EQ(Played("bounceSmall"), 0u);
}

TEST_F(PropsFixture, WallStandsAgainAtItsRestPoseAfterExactlySixSeconds) {
    GameObject* top = scene.Instantiate(templates.wall, {0, 0.01f, 0}, Quaternion::identity());
    Seconds(0.05f);
    auto* wall = top->GetComponentInChildren<props::WallExploder>();
    ASSERT_EQ(wall->rbs.size(), 9u);
    std::vector<Vector3> rest;
    // Local positions taken before the hit are the reference for the whole test, which makes the
    // check independent of where the wall stands in the scene.
    for (auto& b : wall->boxes) rest.push_back(b->transform().LocalPosition());
    wall->ExplodeWall({0, 0, 1}, 35.0f);
    EXPECT_FALSE(wall->isStanding());
    EXPECT_FALSE(wall->shadow->activeSelf());
    Seconds(1.0f);
    EXPECT_GT(Vector3::Distance(wall->boxes[4]->transform().LocalPosition(), rest[4]), 1.0f);  // boxes flew
    // 60 frames have passed since the hit, and these 297 make 357, three short of six seconds. The
    // next wait adds those three, so the wall has to stand again by frame 360 and not before frame
    // 358.
    Seconds(4.95f);
    EXPECT_FALSE(wall->isStanding());
    Seconds(0.05f);
    ASSERT_TRUE(wall->isStanding());
    EXPECT_TRUE(wall->shadow->activeSelf());
    // Every box must be back in place, unturned, without gravity or leftover speed, and kinematic
    // with its collider off. A box that kept its speed or gravity would drift away from the pose
    // just restored.
    for (size_t i = 0; i < wall->boxes.size(); ++i) {
        Transform& b = wall->boxes[i]->transform();
        EXPECT_LT(Vector3::Distance(b.LocalPosition(), rest[i]), 1e-4f);
        EXPECT_LT(Quaternion::Angle(b.LocalRotation(), Quaternion::identity()), 1e-3f);
        EXPECT_FALSE(wall->rbs[i]->useGravity());
        EXPECT_LT(wall->rbs[i]->velocity().magnitude(), 1e-4f);
        EXPECT_TRUE(wall->rbs[i]->isKinematic());  // held until the next hit
        EXPECT_FALSE(wall->boxes[i]->GetComponent<BoxCollider>()->enabled());
    }
    // At rest it stays put.
    Seconds(1.0f);
    EXPECT_LT(Vector3::Distance(wall->boxes[0]->transform().LocalPosition(), rest[0]), 1e-3f);
}

TEST_F(PropsFixture, WallPowerIsClampedToTwentyAndFifty) {
    // Spawns a fresh wall, hits it with the given power and returns the speed of each box one
    // frame later. The generator is seeded before the spawn and again just before the hit, so two
    // calls draw the same random numbers and only the power can make their speeds differ.
    auto throwSpeeds = [&](float power) {
        Random::InitState(5);
        GameObject* top = scene.Instantiate(templates.wall, {0, 0.01f, 0}, Quaternion::identity());
        Seconds(0.05f);
        auto* wall = top->GetComponentInChildren<props::WallExploder>();
        Random::InitState(99);
        wall->ExplodeWall({0, 0, 1}, power);
        Seconds(1.0f / 60.0f);
        std::vector<float> speeds;
        for (auto* b : wall->rbs) speeds.push_back(b->velocity().magnitude());
        // The wall goes at once because the next call spawns another at the same place, where
        // leftover boxes could get in its way.
        scene.DestroyImmediate(top);
        return speeds;
    };
    // Each pair has one power on a limit and one beyond it: 5 must throw like 20, and 500 like 50.
    // Box by box equality shows the clamp without knowing the speeds themselves.
    const struct { float low, high; } cases[] = {{5.0f, 20.0f}, {50.0f, 500.0f}};
    for (auto c : cases) {
        auto a = throwSpeeds(c.low), b = throwSpeeds(c.high);
        for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-3f) << "power " << c.low << " vs " << c.high;
    }
}

TEST_F(PropsFixture, MovingWallStopsWhereHitAndRestartsFromASide) {
    GameObject* top = scene.Instantiate(templates.wallMoving, {0, 0.01f, 0}, Quaternion::identity());
    Seconds(0.05f);
    auto* wall = top->GetComponentInChildren<props::WallExploder>();
    Seconds(0.4f);
    wall->ExplodeWall({0, 0, 1}, 30.0f);
    float stoppedAt = wall->transform().LocalPosition().x;
    // Strictly inside 3.6, the end of the slide, so the wall was caught on its way and not at a
    // turning point.
    EXPECT_LT(std::fabs(stoppedAt), 3.6f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(wall->transform().LocalPosition().x, stoppedAt);
    // The frame the wall stands again, its slide starts over from one side.
    for (int f = 0; f < 6 * 60 && !wall->isStanding(); ++f) scene.Frame(1.0f / 60.0f);
    ASSERT_TRUE(wall->isStanding());
    EXPECT_FLOAT_EQ(std::fabs(wall->transform().LocalPosition().x), 3.6f);
}

TEST_F(PropsFixture, WallBoxesNeverMeetRunners) {
    // Reads the layer table that SetUp filled, with no bodies involved. Without this pair, flying
    // boxes could knock runners about.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(scene::LayerWallBox, track::LayerRunner));
}

TEST_F(PropsFixture, BalloonPopsOnceUntilReset) {
    GameObject* root = scene.CreateGameObject("balloon1");
    root->AddComponent<SphereCollider>()->SetIsTrigger(true);
    scene::BalloonParts parts;
    parts.mainBalloon = scene.CreateGameObject("main", root);
    parts.tipBalloon = scene.CreateGameObject("tip", root);
    parts.lineBalloon = scene.CreateGameObject("line", root);
    parts.particleExplosion = scene.CreateGameObject("burst", root);
    parts.particleExplosion->SetActive(false);
    scene::AttachBalloon(*root, parts);
    auto* balloon = root->GetComponent<props::Balloon>();
    // The reset comes before the first checks, so they test the state it sets up and not the one
    // left by building the parts by hand.
    balloon->ResetBalloon();
    EXPECT_TRUE(balloon->isWhole());
    EXPECT_FALSE(balloon->particleExplosion->activeSelf());
    balloon->ExplodeBalloon();
    EXPECT_FALSE(balloon->isWhole());
    EXPECT_FALSE(balloon->sc->enabled());  // nothing can pop it again
    EXPECT_TRUE(balloon->particleExplosion->activeSelf());
    balloon->ResetBalloon();
    EXPECT_TRUE(balloon->isWhole());
    EXPECT_FALSE(balloon->particleExplosion->activeSelf());
}

TEST_F(PropsFixture, SpectatorsWearTheirOwnOutfitsAndHideUntilShown) {
    std::vector<props::PersonCrowd*> people;
    for (int i = 0; i < 12; ++i) {
        GameObject* o = scene.CreateGameObject("spectator");
        scene::AttachSpectator(*o);
        people.push_back(o->GetComponent<props::PersonCrowd>());
    }
    Seconds(0.05f);
    bool differ = false;
    for (auto* p : people) {
        EXPECT_FALSE(p->isVisible());
        // One spectator dressed differently from the first is enough; the test fails only if all
        // twelve share a texture.
        differ = differ || p->body()->texture != people[0]->body()->texture;
    }
    EXPECT_TRUE(differ);
    auto first = people[0]->body()->texture;
    people[1]->body()->texture = nullptr;  // changing one leaves the other untouched
    EXPECT_EQ(people[0]->body()->texture, first);
    people[0]->StartAnimations();
    EXPECT_TRUE(people[0]->isVisible());
    people[0]->StopAnimations();
    EXPECT_FALSE(people[0]->isVisible());
}

TEST_F(PropsFixture, GullsThatDoNotLeadStayPut) {
    GameObject* pathObject = scene.CreateGameObject("gullPath");
    auto* path = pathObject->AddComponent<track::TrackPath>();
    BezierPath bezier = BezierPath::Smooth({{0, 10, 0}, {50, 10, 0}, {100, 10, 50}}, false, PathSpace::XYZ);
    path->SetPath(bezier, 1.0f);
    GameObject* leader = scene.CreateGameObject("leader");
    scene::AttachSeagul(*leader, {path, EndOfPathMode::Loop, 7.0f, true});
    GameObject* follower = scene.CreateGameObject("follower");
    // Well off the path, whose points all lie at height 10, so being snapped onto it would show.
    // The last setting passed to AttachSeagul is the only one that differs between the two gulls.
    follower->transform().SetPosition({5, 20, 5});
    scene::AttachSeagul(*follower, {path, EndOfPathMode::Loop, 7.0f, false});
    // Lets the leader reach the path before its position is noted; otherwise the jump from where
    // it was created could pass for flight.
    Seconds(0.1f);
    Vector3 leaderAt = leader->transform().Position();
    Seconds(1.0f);
    EXPECT_GT(Vector3::Distance(leader->transform().Position(), leaderAt), 5.0f);
    EXPECT_EQ(follower->transform().Position(), (Vector3{5, 20, 5}));
}

}  // namespace
