// The same seed plays the same race. A bot race of the real game scene, headless at 1/60 s,
// folds every runner's pose and race state into a hash at fixed frames and compares them with
// the values kept below. A change to any rule, constant or the order of the frame's steps
// changes the race and so the hashes; a refactor must keep them. When a change is meant to
// change the race, replace the values with the ones the failure prints and say why in the
// commit message.
#include <cstdint>
#include <cstring>
#include <sstream>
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

class DeterminismTest : public GameSceneFixture {
protected:
    uint64_t RaceHash() {
        StateHash hash;
        for (platform::GameObject* object : gm->AllRunners()) {
            if (auto* player = object->GetComponent<PlayerScript>()) {
                AddRunner(hash, *object, *player);
            } else {
                auto* computer = object->GetComponent<ComputerScript>();
                EXPECT_NE(computer, nullptr) << object->name << " is neither the player nor an AI runner";
                if (computer) AddRunner(hash, *object, *computer);
            }
        }
        hash.Add(gm->finishedPosition);
        hash.Add(gm->raceStarted);
        return hash.value();
    }
};

TEST_F(DeterminismTest, SeededBotRacePlaysTheSameToTheBit) {
    platform::Random::InitState(1234);
    Build();
    gm->Player->AddComponent<AutoPilot>();

    // The menu, the bot's tap two seconds later, the countdown, and the race to its end screen;
    // a hash every 10 s of play.
    constexpr int kEvery = 600;
    const int keptEndFrame = 5126;
    const std::vector<uint64_t> kept = {
        0x2d64c98e71ddf412ull, 0x328274bd7990c382ull, 0x2654160ae75a041aull,
        0xfec7fae1baac0641ull, 0x3054bad48718e117ull, 0x36be0c62ed40a6e9ull,
        0xf0fbe5baf7f6e9c5ull, 0xd239fb15d4e18910ull, 0xf47cc55f4cfd77cfull,
    };
    std::vector<uint64_t> seen;
    int endFrame = -1;
    for (int frame = 1; frame <= 150 * 60 && endFrame < 0; ++frame) {
        StepFrames(1);
        if (frame % kEvery == 0) seen.push_back(RaceHash());
        if (gm->IsEndScreenShown()) endFrame = frame;
    }
    seen.push_back(RaceHash());
    ASSERT_GT(gm->AllRunners().size(), 1u);
    ASSERT_GT(endFrame, 0) << "the bot race never reached its end screen";

    std::ostringstream printed;
    printed << "end frame " << endFrame << ", hashes:\n";
    for (uint64_t h : seen) printed << "        0x" << std::hex << h << "ull,\n";
    EXPECT_EQ(endFrame, keptEndFrame) << printed.str();
    EXPECT_EQ(seen, kept) << printed.str();
}

}  // namespace
