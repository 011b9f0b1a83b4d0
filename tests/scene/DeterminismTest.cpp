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
        hash.Add(gm->race.finishedPosition);
        hash.Add(gm->race.raceStarted);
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
    gm->Player->AddComponent<game::AutoPilot>()->manager = gm;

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
    PinnedRace{"seed1234", 1234, 1, 1.0f / 60.0f, "", 5038, {
        0x7b0d574c0d8b6b42ull, 0x2a726dddb9296aaeull, 0x99da35fb91b2ee98ull,
        0x1a9cfdb7314381cull, 0x36382480054bf18dull, 0xe4b18e0163216464ull,
        0xa9ebea5803444d0cull, 0xcadc20d711776796ull, 0x1a34affba44becffull,
    }},
    PinnedRace{"seed1", 1, 1, 1.0f / 60.0f, "", 5249, {
        0xd44819c86eda675bull, 0x416eee84b9609717ull, 0x8b464794ed10e2b9ull,
        0xfa818f7afc72a155ull, 0x42d7924372465477ull, 0xcaba238d22c7516dull,
        0x510b1ab3f0acb04aull, 0x211bfccf2b03da7dull, 0x46b1becb687b7f20ull,
    }},
    PinnedRace{"seed2", 2, 1, 1.0f / 60.0f, "", 4542, {
        0x8c41a3b1f06061b9ull, 0xf5d89b7fe4f2eb86ull, 0xc2a324e875a2f021ull,
        0xa2d0e613a7c5bf6full, 0x878c0c3b15c26b39ull, 0x70b2af367b625737ull,
        0x656916445d63a999ull, 0x6cea3fa0bf48363bull,
    }},
    PinnedRace{"seed3", 3, 1, 1.0f / 60.0f, "", 4845, {
        0x92a539f757b631dfull, 0x7e99e6182a762b4full, 0x9e098ccfb9235970ull,
        0x54fddefb782f670cull, 0x8f6a6564b6b763a0ull, 0xbfa1eed0f782bac6ull,
        0x24a3186b59bc9748ull, 0x614d37a3ead2f02aull, 0xa3be468ab5939a10ull,
    }},
    PinnedRace{"seed6", 6, 1, 1.0f / 60.0f, "", 5076, {
        0x8e19017c5b55fdbcull, 0xc15af4505d320121ull, 0xe3b3be2653b44d1eull,
        0x7cd14b9f262b249dull, 0xc72883475b43ddbdull, 0xd09f83c2f8cb87d8ull,
        0xfaad258a5b8f12ull, 0xd94e426d14ca6851ull, 0x5b4a9b16e0a58547ull,
    }},
    PinnedRace{"seed9", 9, 1, 1.0f / 60.0f, "", 5566, {
        0xa70d5c90cc15ad12ull, 0xd685346920be7ebdull, 0x16b01595b2417a51ull,
        0x31f0d302107a6848ull, 0x948be6b1e757c8f5ull, 0x8deee03004f79cd0ull,
        0x89f4bae88d0fa384ull, 0x3eab5f9a0edfaddfull, 0x2dbe26872789ae80ull,
        0x841e586ca2be0c74ull,
    }},
    PinnedRace{"seed10", 10, 1, 1.0f / 60.0f, "", 4329, {
        0xc1e8e2e7e6f3175ull, 0x3bc8196b85404688ull, 0x21a5de14b4f335a2ull,
        0xa04ed91428e87e4eull, 0x62467b291b6b4ebdull, 0x729d665e4f289cdull,
        0xd003f801caf5813eull, 0xdceb5d987f33b50eull,
    }},
    // A whole track's five races and the next track built, through the end screen's controls.
    PinnedRace{"seed7FiveRaces", 7, 5, 1.0f / 60.0f, "", 24861, {
        0x87104d2a9a67085bull, 0x1bd239e5ef2b1ec7ull, 0x24ad0c8dfd17fc24ull,
        0x77542c19ebde07b7ull, 0xb471ba537e9f8d61ull, 0xec4ce8d70973f332ull,
        0x227f302121e389c8ull, 0x1a543a926f4bb937ull, 0x9854b7a4dec79d5eull,
        0x227dd4982752e202ull, 0xc6e5c67d6bc0f602ull, 0x37c87d624666ef31ull,
        0x9728eb2396e5ba2full, 0x1cc7175f4378352bull, 0xa8f7881f81e3733cull,
        0xa2ba0314c316f605ull, 0x5a919f5745659a90ull, 0xee9c1245d195818cull,
        0x85e7f1522c00923full, 0x5d6a3e488c81a534ull, 0x10756a80b480b519ull,
        0x3e687c73270aa9b4ull, 0xca1cc7e99898eb40ull, 0x62ba87a8df823c9full,
        0xcfd69557f25a7d25ull, 0xc47b20bc640750bfull, 0x575a201a01b7bd8dull,
        0x4f089f8d88ad11e7ull, 0x5d4494a12ee5849bull, 0x9bf875911d6a10full,
        0x57d82b2f9bdf9906ull, 0x37b510df5565d9afull, 0x4f250b7280430f6aull,
        0x7cbfd7710cb4739aull, 0x3154510f8f3e14c0ull, 0x767254754be25d53ull,
        0x69b30ed56e32d3cull, 0x3a18ab869efe292bull, 0x99183ecda3cb2e5full,
        0x5112755352a37aa2ull, 0x1e6c118fc7af5483ull, 0x75b8fed681636f87ull,
    }},
    // A later track: the AI aim their flights at big trampolines from the fourth track on.
    PinnedRace{"seed11Track4", 11, 1, 1.0f / 60.0f, R"({"TrackLevel": 4, "RaceLevel": 3, "TotalPlays": 20})", 6610, {
        0x99bbd8ee78a3ece0ull, 0x12550c6f57f26747ull, 0x5d3f0a7b711e845aull,
        0x77e8993aaf459240ull, 0x73f0c3de66be977dull, 0x9f521d6d542536b0ull,
        0x7f4dcb59ab4a50c6ull, 0xab9e551f91372d6cull, 0x52b69ab7ab2d4f56ull,
        0x43142127ca4c8679ull, 0x3c1bc5813336fa8eull, 0x3c1bc5813336fa8eull,
    }},
    // A slow phone: every frame a third of a second long.
    PinnedRace{"seed3SlowFrames", 3, 1, 0.3333f, "", 289, {
        0x7dc0a9bc8d0ac3e9ull, 0x7dc0a9bc8d0ac3e9ull, 0x7433f9d064013de1ull,
        0xe1502b3b9409a898ull, 0x92f74902b7736942ull, 0xf862d2c4dcaf316eull,
        0x74522dd078b8a06bull, 0x2624515ec44166c6ull, 0x203d4b8ec5aa218eull,
        0x8f32eb5e0c0cf33ull,
    }}
), [](const ::testing::TestParamInfo<PinnedRace>& info) { return std::string(info.param.name); });

}  // namespace
