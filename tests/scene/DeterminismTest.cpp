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
    if (*pin.save) {
        EXPECT_TRUE(Logged("Track Level = 4")) << "the race did not start from its save";
    }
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
    PinnedRace{"seed1234", 1234, 1, 1.0f / 60.0f, "", 5857, {
        0x7b0d574c0d8b6b42ull, 0xea44feda3d943d5dull, 0xcd87e8a5e36b7c42ull,
        0x3937403ce691a2fbull, 0xea77cc6a5efb671bull, 0x53312eb6b2be9c96ull,
        0x4348dcf9d61ac015ull, 0x4eeecfb68135f1d8ull, 0x6a4f02475f87c04bull,
        0x63902ea6ef7ef069ull,
    }},
    PinnedRace{"seed1", 1, 1, 1.0f / 60.0f, "", 5436, {
        0xd44819c86eda675bull, 0xe2462c9fea910c5bull, 0x1d1970e22fab4e40ull,
        0x422f471e6b4b9a89ull, 0x249a82d66782474eull, 0xf9eb613c0267c85full,
        0xadfbebdf395afb4eull, 0xbf047b331e12b8c9ull, 0xd856af8630160e2bull,
        0xb8b085044c064ccbull,
    }},
    PinnedRace{"seed2", 2, 1, 1.0f / 60.0f, "", 4522, {
        0x8c41a3b1f06061b9ull, 0x611341ca98b5fc4cull, 0x71ea7625d9678744ull,
        0xd97d39806376ab35ull, 0x16eb2637f7676ad4ull, 0x5f234d26e8951aull,
        0xc8896b54f8c95dbbull, 0x38580197bda15d48ull,
    }},
    PinnedRace{"seed3", 3, 1, 1.0f / 60.0f, "", 4681, {
        0x92a539f757b631dfull, 0x6ff71a0e8c8cbc12ull, 0x7f0ae8912e707b0cull,
        0xb5e539e4465f888aull, 0xdd9241f56a75e5feull, 0xfb77763b5e024cd2ull,
        0xdad7e2b7b15f7826ull, 0xb3412650d3e91b09ull,
    }},
    PinnedRace{"seed6", 6, 1, 1.0f / 60.0f, "", 5513, {
        0x8e19017c5b55fdbcull, 0x6a1bd247d834ba42ull, 0x76036ad8749bb9c0ull,
        0xbad7ae156a166b1bull, 0x98b75081a56f2559ull, 0xc42249d9be0b61b5ull,
        0x563abeb74e98c6ddull, 0x28e16c7fa31072b3ull, 0x22eade506afd4629ull,
        0x1aa4823e3680d401ull,
    }},
    PinnedRace{"seed9", 9, 1, 1.0f / 60.0f, "", 4912, {
        0xa70d5c90cc15ad12ull, 0xdf9170d31666b2cull, 0x4d5fcccfb24e7e3ull,
        0xdfdc6419e3bfa48bull, 0xb057fd0afb68be9cull, 0xd3af135e05d8da17ull,
        0x3363b6475a040672ull, 0x6aefaa0ba879b4e5ull, 0xc1b8c5f2555c90aaull,
    }},
    PinnedRace{"seed10", 10, 1, 1.0f / 60.0f, "", 4753, {
        0xc1e8e2e7e6f3175ull, 0x9796977005d75c40ull, 0xfd754f1e2ef3db4dull,
        0x3db4f25050e6995dull, 0x1d5530b371298b10ull, 0x6679a2e1a85ccf15ull,
        0x3c22ffd98d817079ull, 0x895787e670b33e6aull,
    }},
    // A whole track's five races and the next track built, through the end screen's controls.
    PinnedRace{"seed7FiveRaces", 7, 5, 1.0f / 60.0f, "", 24275, {
        0x87104d2a9a67085bull, 0x2ebe32871534af65ull, 0x63af12541f1bb72cull,
        0x5a7240feab793473ull, 0xf6695b174d545d8dull, 0xcaa679bb199b59d0ull,
        0x2c62107daa89c35aull, 0xbd335f1d45fc568aull, 0xc9f283b681d0d9bcull,
        0x7d96ed545140fd24ull, 0x74dbcd6d7650446bull, 0x1daed2a0241e4d5cull,
        0x8c53cc18e733c68ull, 0x2de032ec731a4d2bull, 0x7de898413ef24ea4ull,
        0x241f32432730b0d1ull, 0x7599d56dfb872780ull, 0x312c594adc3d6907ull,
        0x58e25cfb190d4c98ull, 0x6a87bdbbe51491ddull, 0x4b9e5a13360a49a8ull,
        0x76d4b7c222ab6c83ull, 0x27db9eee13f15404ull, 0xa726f3c1c721f8d7ull,
        0xe33e77abc44f1ec8ull, 0x4f156a59110894d2ull, 0xe53401d47d492186ull,
        0x48114a049e3def5ull, 0xdbed98da6bcd81e9ull, 0x484b3d3c0d57a384ull,
        0x6bc5b290bd3a9e1eull, 0x76d7ca4f8ea42a48ull, 0xdb66f5c30e48e91ull,
        0xa4d9d9b92072a59bull, 0x132cceb3a2b9ce2ull, 0x34f2ee34957a733full,
        0x7866520a69bd6bd2ull, 0x65727c3eb9e5a42cull, 0x7bdb5fbcc2e1d895ull,
        0xcc41c734ce6c5ab6ull, 0x911841f7222afb59ull,
    }},
    // A later track: the AI aim their flights at big trampolines from the fourth track on.
    PinnedRace{"seed11Track4", 11, 1, 1.0f / 60.0f, R"({"TrackLevel": 4, "RaceLevel": 3, "TotalPlays": 20})", 6687, {
        0x99bbd8ee78a3ece0ull, 0xfcad664892cce82dull, 0xdaad861864b822dcull,
        0x8d36506c9b56ff05ull, 0xe29a174ce3291c33ull, 0x60242ee7fbbb2dull,
        0x768cfe69e9beca5cull, 0xae21ef351b37e1d0ull, 0x27700cd861aec858ull,
        0x79b3b6f2baa06c7cull, 0x21608558dfff47a2ull, 0x21608558dfff47a2ull,
    }},
    // A slow phone: every frame a third of a second long.
    PinnedRace{"seed3SlowFrames", 3, 1, 0.3333f, "", 324, {
        0x7dc0a9bc8d0ac3e9ull, 0x7dc0a9bc8d0ac3e9ull, 0xd1b514094eea71c9ull,
        0x112db1b71fc4b2f2ull, 0x768c2c137cc82996ull, 0x48e4dcf7c7e6e71dull,
        0xa211fa02c5e1025ull, 0x648751606553e41eull, 0x52f38c2003a3659bull,
        0x16706481da946874ull, 0x343edc845d319a71ull,
    }}
), [](const ::testing::TestParamInfo<PinnedRace>& info) { return std::string(info.param.name); });

}  // namespace
