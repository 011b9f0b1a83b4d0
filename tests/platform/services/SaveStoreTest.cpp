#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/services/SaveStore.h"

using namespace platform;

namespace {

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) logged.emplace_back(line);
        });
    }
    void TearDown() override { Log::SetSink(nullptr); }
    TempDir dir;
    std::vector<std::string> logged;
};

TEST_F(SaveStoreTest, EveryTypeSurvivesARestart) {
    {
        SaveStore store(dir.path);
        EXPECT_FALSE(dir.Exists("save.json"));  // nothing is written before something is set
        store.SetInt("TrackLevel", 4);
        store.SetFloat("Volume", 0.25f);
        store.SetString("PlayerName", "Zoë \"Z\" <b>");
        store.SetBool("SoundOff", true);
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
    }
    SaveStore store(dir.path);
    EXPECT_EQ(store.GetInt("TrackLevel", 1), 4);
    EXPECT_FLOAT_EQ(store.GetFloat("Volume", 1.0f), 0.25f);
    EXPECT_EQ(store.GetString("PlayerName"), "Zoë \"Z\" <b>");
    EXPECT_TRUE(store.GetBool("SoundOff", false));
    EXPECT_FALSE(store.HasKey("Gone"));
    EXPECT_TRUE(store.HasKey("SoundOff"));
    EXPECT_FALSE(dir.Exists("save.json.tmp"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(SaveStoreTest, MissingFileGivesDefaults) {
    SaveStore store(dir.path / "not" / "yet");
    EXPECT_EQ(store.GetInt("TotalPlays"), 0);
    EXPECT_EQ(store.GetInt("SetFlag", 20), 20);
    EXPECT_FALSE(store.HasKey("PlayerName"));
    store.SetBool("VibrateOff", false);  // the folder is made on the first save
    EXPECT_TRUE(SaveStore(dir.path / "not" / "yet").HasKey("VibrateOff"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(SaveStoreTest, ABrokenFileIsMovedAsideAndTheNextSaveWorks) {
    const char* broken[] = {"", "{\"TrackLevel\": 3,", "TrackLevel=3", "[1, 2, 3]", "42", "\x89PNG\r\n"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        logged.clear();
        std::filesystem::remove(dir.path / "save.json.corrupt");
        dir.Write("save.json", text);
        {
            SaveStore store(dir.path);
            EXPECT_EQ(store.GetInt("TrackLevel", 1), 1);
            EXPECT_FALSE(dir.Exists("save.json"));
            EXPECT_EQ(dir.Read("save.json.corrupt"), text);
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find("save.json"), std::string::npos);
            store.SetInt("TrackLevel", 2);
        }
        EXPECT_EQ(SaveStore(dir.path).GetInt("TrackLevel", 1), 2);
    }
}

TEST_F(SaveStoreTest, WronglyTypedValuesFallBackToTheirDefaults) {
    dir.Write("save.json", R"({"TrackLevel": "three", "RaceLevel": 2.0, "SetFlag": 7, "SoundOff": 1,
                              "PlayerName": 12, "Volume": 3, "Big": 1e40, "Bad": null, "List": [1]})");
    SaveStore store(dir.path);
    EXPECT_EQ(store.GetInt("TrackLevel", 1), 1);
    EXPECT_EQ(store.GetInt("RaceLevel", 1), 2);    // a whole float reads as an int
    EXPECT_EQ(store.GetInt("SetFlag", 20), 7);
    EXPECT_FALSE(store.GetBool("SoundOff", false));  // 1 is not a bool
    EXPECT_EQ(store.GetString("PlayerName", "Player"), "Player");
    EXPECT_FLOAT_EQ(store.GetFloat("Volume", 1.0f), 3.0f);  // an int reads as a float
    EXPECT_EQ(store.GetInt("Big", 5), 5);
    EXPECT_FLOAT_EQ(store.GetFloat("Big", 0.5f), 0.5f);
    EXPECT_FALSE(store.HasKey("Bad"));
    EXPECT_FALSE(store.HasKey("List"));
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_TRUE(dir.Exists("save.json.corrupt"));  // the original kept for whoever looks

    store.SetFloat("Volume", std::nanf(""));
    EXPECT_FLOAT_EQ(store.GetFloat("Volume", 1.0f), 3.0f);
    store.SetInt("TrackLevel", 3);
    SaveStore again(dir.path);
    EXPECT_EQ(again.GetInt("TrackLevel", 1), 3);
    EXPECT_EQ(again.GetInt("SetFlag", 20), 7);
}

TEST_F(SaveStoreTest, AnInterruptedSaveLeavesThePreviousFileIntact) {
    {
        SaveStore store(dir.path);
        store.SetInt("RaceLevel", 4);
    }
    const std::string previous = dir.Read("save.json");

    // A save cut off before its rename leaves a half-written temporary file behind.
    dir.Write("save.json.tmp", "{\"RaceLevel\": 5, \"Tra");
    {
        SaveStore store(dir.path);
        EXPECT_EQ(store.GetInt("RaceLevel", 1), 4);
        EXPECT_TRUE(logged.empty());
    }

    // A save that cannot write at all fails, says so, and keeps the old file.
    std::filesystem::remove(dir.path / "save.json.tmp");
    std::filesystem::create_directory(dir.path / "save.json.tmp");
    {
        SaveStore store(dir.path);
        store.autoSave = false;
        store.SetInt("RaceLevel", 5);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(dir.Read("save.json"), previous);
        EXPECT_FALSE(logged.empty());

        std::filesystem::remove(dir.path / "save.json.tmp");
        EXPECT_TRUE(store.Save());  // the change was kept and goes out with the next save
    }
    EXPECT_EQ(SaveStore(dir.path).GetInt("RaceLevel", 1), 5);
}

}  // namespace
