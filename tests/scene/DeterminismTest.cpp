// The same seed plays the same race. Bot races of the real game scene, headless, fold every
// runner's pose and race state into a hash every 10 s of play and compare them with the values
// kept below: several seeds, a whole track of races, a later track and a slow phone's long
// frames, each on its own. A change to any rule, constant or the order of the frame's steps
// changes some race and so its hashes; a refactor must keep them all. When a change is meant to
// change the race, replace the values with the ones the failure prints and say why in the commit.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "game/AutoPilot.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"
#include "scene/GameSceneFixture.h"

namespace {

// FNV-1a over the exact bits: a race is only the same if it is the same to the last bit.
class StateHash {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001b3ull;
    }
    void Add(float f) { Add(&f, sizeof f); }
    void Add(int i) { Add(&i, sizeof i); }
    void Add(bool b) { Add(b ? 1 : 0); }
    void Add(platform::Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(platform::Quaternion q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

// What a runner is at a frame: where it is and faces, its model's sideways offset and lean,
// and the race state both kinds of runner keep.
template <typename Runner>
void AddRunner(StateHash& hash, const platform::GameObject& object, const Runner& runner) {
    hash.Add(object.transform().Position());
    hash.Add(object.transform().Rotation());
    hash.Add(runner.character->transform().LocalPosition());
    hash.Add(runner.character->transform().LocalRotation());
    hash.Add(runner.distanceTravelled);
    hash.Add(runner.currentSpeed);
    hash.Add(runner.topSpeed);
    hash.Add(runner.inAir);
    hash.Add(runner.inWater);
    hash.Add(runner.superSpeed);
    hash.Add(runner.position);
    hash.Add(runner.finishedRace);
    hash.Add(runner.finishPosition);
}

class DeterminismFixture : public GameSceneFixture {
protected:
    uint64_t RaceHash() {
        StateHash hash;
        for (platform::GameObject* object : gm->AllRunners()) {
            if (auto* player = object->GetComponent<runners::PlayerScript>()) {
                AddRunner(hash, *object, *player);
            } else {
                auto* computer = object->GetComponent<runners::ComputerScript>();
                EXPECT_NE(computer, nullptr) << object->name << " is neither the player nor an AI runner";
                if (computer) AddRunner(hash, *object, *computer);
            }
        }
        hash.Add(gm->finishedPosition);
        hash.Add(gm->raceStarted);
        return hash.value();
    }
};

// One pinned race: its seed, how many races the bot plays back to back, the frame length
// (1/60 s, or a slow phone's long frames), and what was seen: the frame the last race's end
// screen came, and a hash every 10 s of play plus one at that end.
struct PinnedRace {
    const char* name;
    uint32_t seed;
    int races;
    float frameDt;
    const char* save;  // the save the race starts from, at track 4 where given ("" for a first start)
    int keptEndFrame;
    std::vector<uint64_t> kept;
};

void PrintTo(const PinnedRace& race, std::ostream* out) { *out << race.name; }

class DeterminismTest : public DeterminismFixture, public ::testing::WithParamInterface<PinnedRace> {};

// Each race is pinned on its own so a change that moves any one of them shows, not only the
// first: a cast a few millimetres off changes some seeds' races and leaves others alone.
TEST_P(DeterminismTest, SeededBotRacePlaysTheSameToTheBit) {
    const PinnedRace& pin = GetParam();
    if (*pin.save) WriteSave(pin.save);
    platform::Random::InitState(pin.seed);
    Build();
    gm->Player->AddComponent<game::AutoPilot>();

    // The menu, the bot's tap two seconds later, the countdown, the race to its end screen, and
    // for more races the bot's tap on continue or restart; a hash every 10 s of play.
    const float every = 10.0f;
    const int maxFrames = static_cast<int>(pin.races * 150.0f / pin.frameDt);
    std::vector<uint64_t> seen;
    int endFrame = -1;
    int endScreens = 0;
    bool endShown = false;
    double played = 0.0;
    double nextHash = every;
    for (int frame = 1; frame <= maxFrames && endFrame < 0; ++frame) {
        scene->Frame(pin.frameDt);
        played += pin.frameDt;
        if (played + 1e-6 >= nextHash) {
            seen.push_back(RaceHash());
            nextHash += every;
        }
        const bool shown = gm->IsEndScreenShown();
        if (shown && !endShown && ++endScreens == pin.races) endFrame = frame;
        endShown = shown;
    }
    seen.push_back(RaceHash());
    ASSERT_GT(gm->AllRunners().size(), 1u);
    if (*pin.save) EXPECT_TRUE(Logged("Track Level = 4")) << "the race did not start from its save";
    ASSERT_GT(endFrame, 0) << "the bot played " << endScreens << " of " << pin.races << " races to their end screen";

    std::ostringstream printed;
    printed << pin.name << ": end frame " << std::dec << endFrame << ", hashes:\n";
    for (uint64_t h : seen) printed << "        0x" << std::hex << h << "ull,\n";
    EXPECT_EQ(endFrame, pin.keptEndFrame) << printed.str();
    EXPECT_EQ(seen, pin.kept) << printed.str();
}

// The values are this build's (x86-64): another CPU's libm and Bullet round differently.
// A race that is meant to change: run the test, and replace the values with the printed ones.
INSTANTIATE_TEST_SUITE_P(Races, DeterminismTest, ::testing::Values(
    PinnedRace{"seed1234", 1234, 1, 1.0f / 60.0f, "", 5126, {
        0x2d64c98e71ddf412ull, 0x328274bd7990c382ull, 0x2654160ae75a041aull,
        0xfec7fae1baac0641ull, 0x3054bad48718e117ull, 0x36be0c62ed40a6e9ull,
        0xf0fbe5baf7f6e9c5ull, 0xd239fb15d4e18910ull, 0xf47cc55f4cfd77cfull,
    }},
    PinnedRace{"seed1", 1, 1, 1.0f / 60.0f, "", 5424, {
        0xd8edb53b4a54b367ull, 0xa903ba31f45a93b9ull, 0x69ff8f2785425e47ull,
        0x3c90a042ff6dd397ull, 0xea9d204cd96537bbull, 0x87086c98fedf1990ull,
        0x371a8dac1f918443ull, 0xbcd678e8b53d6c53ull, 0x7bd51e725f49ddd6ull,
        0x7bd51e725f49ddd6ull,
    }},
    PinnedRace{"seed2", 2, 1, 1.0f / 60.0f, "", 4216, {
        0x90b6a0ac9aba80a8ull, 0xf4bb4656998db0e8ull, 0xa0f0ad1105a0122bull,
        0x593c78482c1c85bfull, 0xca557fcc33f24dc8ull, 0xcea24261a385ce8ull,
        0x66af829dcef2e42cull, 0x56d4490f92cd5077ull,
    }},
    PinnedRace{"seed3", 3, 1, 1.0f / 60.0f, "", 5201, {
        0xc222f0eee513bda8ull, 0xcf5ac6c44aed093ull, 0x49c6c2d3da43adb3ull,
        0x48747217da0ded15ull, 0x5aa2938cf65e7531ull, 0x21fc1acd371e407eull,
        0xa638ef732ea5892aull, 0x39e8d9181db0b3c9ull, 0x4fc1e83c22f82550ull,
    }},
    PinnedRace{"seed6", 6, 1, 1.0f / 60.0f, "", 5321, {
        0x901ae077fba23a08ull, 0x36b336f7b9db2ffcull, 0xc6aebc49ec6ee08aull,
        0x6b32dc68a8eb1bf2ull, 0xff271df8ffdf731eull, 0x757dd58034466123ull,
        0x13cb5ec756d72d3full, 0x4ef23da638f54e48ull, 0xaa0aec97bc6df831ull,
    }},
    PinnedRace{"seed9", 9, 1, 1.0f / 60.0f, "", 4914, {
        0xb1e8276f642669c8ull, 0xc280a4060684f2a8ull, 0x6a156331a6b21776ull,
        0xad14e6e473b7c714ull, 0x8adcf90115e132c2ull, 0xc1263f6d09a1dff5ull,
        0x35c32ea12bd02a1cull, 0xcf7288ece89099cdull, 0x7e7e8a86540cd16ull,
    }},
    PinnedRace{"seed10", 10, 1, 1.0f / 60.0f, "", 5035, {
        0x7f6b53a2e5040755ull, 0xc12565a466491c0full, 0x39b112f7b992a85eull,
        0x1315735ac12cda5aull, 0xa0b5e467bccd37bdull, 0xc18d0e794543f048ull,
        0xd9fd630fd0ca1753ull, 0x3ce98651dbb5ace8ull, 0x1923357783f1a700ull,
    }},
    // A whole track's five races and the next track built, through the end screen's controls.
    PinnedRace{"seed7FiveRaces", 7, 5, 1.0f / 60.0f, "", 22783, {
        0x216fd1dafbafc094ull, 0x1e2a750f3576d726ull, 0xda43261787e0190ull,
        0x41e57480aa2e3ae5ull, 0x6849f76bca417071ull, 0x40fedb92c214dd1ull,
        0x78900fabccd628e4ull, 0x9fd2c102d99c9e81ull, 0xcf74de90a26bd251ull,
        0xa7ce9632e52b27b4ull, 0xaa026e9e9cc91057ull, 0x3d9e0d6d2bfcc762ull,
        0x26a3688dd67575b5ull, 0xef3501ec859261bfull, 0xd5ee42e09741f3a5ull,
        0x5b149cfa5e010ad5ull, 0x6f0de84999e9906eull, 0x5af828fc70733afull,
        0x7a5d68f7c6512040ull, 0x4dc75725168d51c5ull, 0x554f233a069222aull,
        0x4d9a99d0a9cf630ull, 0xf2e703d13e9e955bull, 0x23c65537a69158e6ull,
        0x866c30d3572b3485ull, 0x190d4d3c3162f716ull, 0xc5341663739b5d31ull,
        0xa44ce69b1e283227ull, 0xd33e0c56ea440669ull, 0x6bb5d216ef38013aull,
        0x476d6b6f7afc1f8full, 0x6cd733e11433ab23ull, 0x8da21243d613a9d9ull,
        0xf96c127cbe879ee8ull, 0x9ac0141f5312f6c0ull, 0xcfb5f2c1b5585a5dull,
        0x864fba997856cf54ull, 0xb5e48a4211ada8aeull,
    }},
    // A later track: the AI aim their flights at big trampolines from the fourth track on.
    PinnedRace{"seed11Track4", 11, 1, 1.0f / 60.0f, R"({"TrackLevel": 4, "RaceLevel": 3, "TotalPlays": 20})", 6114, {
        0xe008574033290e15ull, 0xd3e22cedffe549a3ull, 0x34c1613f29a91238ull,
        0x65405b61168164ffull, 0x2f5fb724583dd5e8ull, 0xf004be95af981d47ull,
        0x7b4dcb9c691a562cull, 0x96ec687c50b12aadull, 0x7f71d06839b76291ull,
        0x4746effaa23fca26ull, 0x767821ddd6365a8ull,
    }},
    // A slow phone: every frame a third of a second long.
    PinnedRace{"seed3SlowFrames", 3, 1, 0.3333f, "", 328, {
        0x7dc0a9bc8d0ac3e9ull, 0x7dc0a9bc8d0ac3e9ull, 0x8350488125743af2ull,
        0xe7b275842407c0e9ull, 0x62c12cf2435d4445ull, 0x11917427703ab33cull,
        0x324f088610f551abull, 0xadd8aff90d3b7454ull, 0xa11cd3282b752cddull,
        0x11ca0c9e4df77d4aull, 0x7734a75fcfa338beull,
    }}
), [](const ::testing::TestParamInfo<PinnedRace>& info) { return std::string(info.param.name); });

}  // namespace
