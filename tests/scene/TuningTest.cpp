// The tuning file: a bad file never stops the game, a wrong value is logged and the default kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "scene/PlayerRig.h"
#include "scene/PropTemplates.h"
#include "scene/RunnerTemplate.h"
#include "scene/Tuning.h"

namespace {

// Keeps log lines of every level, not just warnings, so an empty list means nothing was logged at
// all.
class TuningTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetSink([this](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
        // One folder per test: ctest runs tests side by side.
        dir = std::filesystem::temp_directory_path() /
              ("splashdash-tuning-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The sink captures this, so it is replaced before the fixture is destroyed.
        platform::Log::SetSink({});
        std::filesystem::remove_all(dir);
    }
    // Opening the stream truncates the file, so a test can call this repeatedly and each call
    // leaves only its own text.
    std::filesystem::path Write(const std::string& text) {
        std::ofstream(dir / "tuning.json") << text;
        return dir / "tuning.json";
    }
    bool Logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(TuningTest, MissingOrBrokenFileGivesEmptySections) {
    // Three unusable texts: an empty file, JSON cut off in the middle, and valid JSON whose top
    // level is an array instead of an object.
    for (const char* text : {"", "{ \"gameManager\": ", "[1, 2]"}) {
        SCOPED_TRACE(text);
        scene::Tuning t = scene::Tuning::Load(Write(text));
        // The section comes back as an empty object and not as null, so readers can look up keys
        // in it as usual.
        EXPECT_TRUE(t.Section("gameManager").is_object());
        EXPECT_TRUE(t.Section("gameManager").empty());
    }
    // A file that does not exist gives the same empty sections, and the log names it.
    scene::Tuning missing = scene::Tuning::Load(dir / "nothing.json");
    EXPECT_TRUE(missing.Section("level").empty());
    EXPECT_TRUE(Logged("nothing.json"));
}

// Mixes good and bad values in the same sections: each bad one falls back by itself, while its
// good neighbours are still taken.
TEST_F(TuningTest, GameManagerSectionWithWrongValues) {
    scene::Tuning t = scene::Tuning::Load(Write(R"({
        "gameManager": {"overrideTrack": "yes", "overrideTrackNumber": 3, "cameraView": 7, "winWords": [],
                        "overrideRaceNumber": 1000000},
        "level": {"obstacleSpacingMin": 90, "obstacleSpacingMax": 40, "startDistance": 150}
    })"));
    scene::GameManagerSettings defaults;
    scene::GameManagerSettings s = scene::ReadGameManagerSettings(t);
    EXPECT_EQ(s.overrideTrack, defaults.overrideTrack);
    EXPECT_TRUE(Logged("gameManager.overrideTrack"));
    EXPECT_EQ(s.overrideTrackNumber, 3);
    EXPECT_EQ(s.overrideRaceNumber, defaults.overrideRaceNumber);  // races run 1 to 5, as saved
    EXPECT_TRUE(Logged("gameManager.overrideRaceNumber: expected a whole number from 1 to 5"));
    // 7 is not accepted and 0 comes back; MisspeltAndStaleKeysAreNamed shows that 2 is taken.
    EXPECT_EQ(s.cameraView, 0);
    // An empty list does not replace the default words.
    EXPECT_EQ(s.winWords, defaults.winWords);
    // min above max: both go back to the built-in spacing; the start distance stays.
    EXPECT_FLOAT_EQ(s.obstacleSpacingMin, defaults.obstacleSpacingMin);
    EXPECT_FLOAT_EQ(s.obstacleSpacingMax, defaults.obstacleSpacingMax);
    EXPECT_FLOAT_EQ(s.startDistance, 150.0f);
}

TEST_F(TuningTest, TheGamesOwnFileIsReadWholeAndCleanly) {
    scene::Tuning t = scene::Tuning::Load(std::filesystem::path(SPLASHDASH_TEST_DATA_DIR) / "tuning.json");
    // All four readers have to run before Unread is asked, since it lists the keys that none of
    // them looked up. A new reader for this file needs its call here too.
    scene::GameManagerSettings s = scene::ReadGameManagerSettings(t);
    scene::ReadPlayerRigSettings(t);
    scene::ReadRunnerPrefabSettings(t);
    scene::ReadPropSettings(t);
    // The message is evaluated only on failure, when the list has at least one line for front() to
    // return.
    EXPECT_TRUE(lines.empty()) << lines.front();
    // Every section and key of the shipped file is a setting something reads.
    EXPECT_EQ(t.Unread(), std::vector<std::string>{});
    // An override left switched on in the shipped file fails here.
    EXPECT_FALSE(s.overrideTrack);
    EXPECT_FALSE(s.overrideRace);
}

TEST_F(TuningTest, MisspeltAndStaleKeysAreNamed) {
    scene::Tuning t = scene::Tuning::FromJson(nlohmann::json::parse(R"({
        "gameManager": {"overideTrack": true, "cameraView": 2},
        "player": {"speedFactor": 1e9},
        "scenery": {}
    })"));
    scene::GameManagerSettings s = scene::ReadGameManagerSettings(t);
    scene::PlayerRigSettings player = scene::ReadPlayerRigSettings(t);
    EXPECT_EQ(s.cameraView, 2);
    // 1e9 is a number, but out of the accepted range, so it is logged and the default stays.
    EXPECT_EQ(player.speedFactor, scene::PlayerRigSettings{}.speedFactor);
    EXPECT_TRUE(Logged("player.speedFactor"));
    // player.speedFactor is not in the list: a key whose value was rejected still counts as read.
    // Only the misspelt key and the section without a reader remain.
    EXPECT_EQ(t.Unread(), (std::vector<std::string>{"gameManager.overideTrack", "scenery"}));
}
