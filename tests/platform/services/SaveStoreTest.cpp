/*
 * Checks that a key-value store kept in save.json survives restarts, damaged content and failed
 * writes. The usual pattern is to prepare a file, open a store on the folder, look at values, log
 * lines and leftover files, and then open a second store to see what reached the disk. The fixture
 * gives each test its own folder and collects log lines other than Info, so that an exact number
 * of warnings can be expected.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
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
    // Some of these do not parse at all; the list and the 42 are valid JSON but not an object, and
    // are treated the same way.
    const char* broken[] = {"", "{\"TrackLevel\": 3,", "TrackLevel=3", "[1, 2, 3]", "42", "\x89PNG\r\n"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        logged.clear();
        // Clears the copy from the previous round, so the check below sees the one made in this
        // round.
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
    // No schema is given here, so a value of the wrong type reads as the default without being
    // logged. A null or a list is a kind the store does not keep, and is dropped with a warning.
    dir.Write("save.json", R"({"TrackLevel": "three", "RaceLevel": 2.0, "SetFlag": 7, "SoundOff": 1,
                              "PlayerName": 12, "Volume": 3, "Big": 1e40, "Bad": null, "List": [1]})");
    SaveStore store(dir.path);
    EXPECT_EQ(store.GetInt("TrackLevel", 1), 1);
    EXPECT_EQ(store.GetInt("RaceLevel", 1), 2);    // a whole float reads as an int
    EXPECT_EQ(store.GetInt("SetFlag", 20), 7);
    EXPECT_FALSE(store.GetBool("SoundOff", false));  // 1 is not a bool
    EXPECT_EQ(store.GetString("PlayerName", "Player"), "Player");
    EXPECT_FLOAT_EQ(store.GetFloat("Volume", 1.0f), 3.0f);  // an int reads as a float
    // 1e40 is a proper number but exceeds the range of both int and float, whose largest value is
    // about 3.4e38.
    EXPECT_EQ(store.GetInt("Big", 5), 5);
    EXPECT_FLOAT_EQ(store.GetFloat("Big", 0.5f), 0.5f);
    EXPECT_FALSE(store.HasKey("Bad"));
    EXPECT_FALSE(store.HasKey("List"));
    ASSERT_EQ(logged.size(), 1u);  // one line names both
    EXPECT_NE(logged[0].find("\"Bad\""), std::string::npos);
    EXPECT_NE(logged[0].find("\"List\""), std::string::npos);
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

    // A save cut off before its rename leaves a half-written temporary file behind; the next
    // start reads the previous save and clears the leftovers.
    dir.Write("save.json.tmp", "{\"RaceLevel\": 5, \"Tra");
    dir.Write("save.json.tmp.77.1.123", "{");
    {
        SaveStore store(dir.path);
        EXPECT_EQ(store.GetInt("RaceLevel", 1), 4);
        EXPECT_TRUE(logged.empty());
        EXPECT_FALSE(dir.Exists("save.json.tmp"));
        EXPECT_FALSE(dir.Exists("save.json.tmp.77.1.123"));
    }

    // A save that cannot write at all (its folder became a file) fails, says so, and keeps
    // the change for the next save.
    const std::filesystem::path moved = dir.path.string() + "-moved";
    {
        SaveStore store(dir.path);
        // Without this, SetInt would save at once, before the folder is taken away.
        store.autoSave = false;
        store.SetInt("RaceLevel", 5);
        std::filesystem::rename(dir.path, moved);
        // A plain file at the folder's path makes writing below it fail, whatever rights the test
        // runs with.
        std::ofstream(dir.path) << "not a folder";
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(logged.empty());
        std::filesystem::remove(dir.path);
        std::filesystem::rename(moved, dir.path);
        EXPECT_EQ(dir.Read("save.json"), previous);
        // No value is set again here, so this save proves the failed one left its change pending.
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(SaveStore(dir.path).GetInt("RaceLevel", 1), 5);
}

TEST_F(SaveStoreTest, ATemporaryFileNeverWritesThroughALink) {
    dir.Write("victim", "keep me");
    // These are two names the store writes to besides save.json, and a plain open for writing
    // would follow the link into victim.
    for (const char* name : {"save.json.tmp", "save.json.corrupt"})
        std::filesystem::create_symlink(dir.path / "victim", dir.path / name);
    dir.Write("save.json", R"({"RaceLevel": 2, "Junk": null})");  // a repair keeps a copy aside
    {
        SaveStore store(dir.path);
        store.SetInt("RaceLevel", 3);
    }
    EXPECT_EQ(dir.Read("victim"), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path / "save.json.tmp"));
    // victim is unchanged, so this text must sit in a new file that replaced the link.
    EXPECT_EQ(dir.Read("save.json.corrupt"), R"({"RaceLevel": 2, "Junk": null})");
    EXPECT_EQ(SaveStore(dir.path).GetInt("RaceLevel"), 3);
}

// The game's own rules for a few keys.
SaveSchema Schema() {
    // The tests rely on two effects: a number outside its range moves to the nearest end, and a
    // value of the wrong kind is dropped.
    return {{"RaceLevel", SaveKeyRule::Int(1, 5)},
            {"TrackLevel", SaveKeyRule::Int(1, 1000000)},
            {"TotalPlays", SaveKeyRule::Int(0, 1000000000)},
            {"Volume", SaveKeyRule::Float(0.0f, 1.0f)},
            {"PlayerName", SaveKeyRule::String()},
            {"SoundOff", SaveKeyRule::Bool()}};
}

TEST_F(SaveStoreTest, ADeclaredKeyIsRepairedAloneAndTheRestIsKept) {
    struct Case {
        // Raw JSON that is pasted into the file, so the quoted 3 is a string and true is a bool.
        const char* raceLevel;
        int read;  // -1: dropped, the default applies
    };
    // 2.5 is dropped, not rounded, while 4.0 is whole and passes. 9223372036854775808 is 2^63, one
    // more than a signed 64-bit integer holds, and still has to end up as 5, not wrap to a
    // negative value and become 1.
    const Case cases[] = {{"\"3\"", -1}, {"true", -1}, {"2.5", -1}, {"\"NaN\"", -1}, {"null", -1},
                          {"9223372036854775808", 5}, {"-5", 1}, {"0", 1}, {"999999", 5}, {"4.0", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raceLevel);
        logged.clear();
        // The two counters and Volume are out of range in each case, so one repair line is logged
        // even when RaceLevel is fine.
        std::string text = std::string(R"({"TrackLevel": 2147483647, "TotalPlays": 2147483647, "Volume": -3, )") +
                           R"("PlayerName": "Ana", "SoundOff": true, "RaceLevel": )" + c.raceLevel + "}";
        dir.Write("save.json", text);
        {
            SaveStore store(dir.path, Schema());
            EXPECT_EQ(store.GetInt("RaceLevel", -1), c.read);
            EXPECT_EQ(store.GetInt("TrackLevel"), 1000000);
            EXPECT_EQ(store.GetInt("TotalPlays"), 1000000000);
            EXPECT_EQ(store.GetFloat("Volume", 0.5f), 0.0f);
            EXPECT_EQ(store.GetString("PlayerName"), "Ana");
            EXPECT_TRUE(store.GetBool("SoundOff"));
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find("\"TotalPlays\""), std::string::npos);
            EXPECT_EQ(logged[0].find("\"RaceLevel\"") != std::string::npos, c.read != 4);
            EXPECT_EQ(dir.Read("save.json.corrupt"), text);

            // A counter at its top saturates; a value of the wrong kind is refused.
            store.SetInt("TotalPlays", 2147483647);
            store.SetString("RaceLevel", "five");
            // Below the range, so it is stored as 1; the refused string above leaves RaceLevel as
            // it was read.
            store.SetInt("TrackLevel", -1);
        }
        SaveStore again(dir.path, Schema());
        EXPECT_EQ(again.GetInt("TotalPlays"), 1000000000);
        EXPECT_EQ(again.GetInt("RaceLevel", -1), c.read);
        EXPECT_EQ(again.GetInt("TrackLevel"), 1);
    }
}

TEST_F(SaveStoreTest, BadTextInANameCostsOnlyTheBadCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    // Each pair holds the text pasted into the file and the name read back. The bytes FF and FE
    // cannot occur in UTF-8 and cost one replacement character each, as does half a surrogate pair
    // on its own. The pair d83c, df0a is complete and decodes to U+1F30A.
    const std::pair<std::string, std::string> cases[] = {
        {"Zo\xFF\xFE", "Zo" + replacement + replacement},
        {"A\\ud800B", "A" + replacement + "B"},
        {"\\udc00", replacement},
        {"\\ud83c\\udf0a ok", "\xF0\x9F\x8C\x8A ok"},  // a proper pair stays
    };
    for (const auto& [name, read] : cases) {
        SCOPED_TRACE(name);
        logged.clear();
        dir.Write("save.json", "{\"TrackLevel\": 3, \"PlayerName\": \"" + name + "\"}");
        SaveStore store(dir.path, Schema());
        EXPECT_EQ(store.GetInt("TrackLevel"), 3);
        EXPECT_EQ(store.GetString("PlayerName"), read);
        EXPECT_TRUE(dir.Exists("save.json"));
        EXPECT_EQ(logged.size(), read == cases[3].second ? 0u : 1u);
    }
}

TEST_F(SaveStoreTest, OddOrHugeFilesAreMovedAsideWithoutBlockingTheStart) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::filesystem::path save = dir.path / "save.json";
    // Several of these would hold up or break a simple read: opening a FIFO waits for a writer,
    // the zero device has no end, and 200000 open brackets go deep enough to exhaust a recursive
    // parser. The last file exceeds the limit by its braces, quotes and key.
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }},
        {"a link to the zero device", [&] { std::filesystem::create_symlink("/dev/zero", save); }},
        {"a link to itself", [&] { std::filesystem::create_symlink(save, save); }},
        {"a folder", [&] { std::filesystem::create_directory(save); }},
        {"unclosed lists", [&] { dir.Write("save.json", std::string(200000, '[')); }},
        {"too large", [&] { dir.Write("save.json", "{\"A\": \"" + std::string(SaveStore::maxFileBytes, 'x') + "\"}"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        std::filesystem::remove_all(save);
        std::filesystem::remove_all(dir.path / "save.json.corrupt");
        c.make();
        {
            SaveStore store(dir.path, Schema());
            EXPECT_EQ(store.GetInt("TrackLevel", 1), 1);
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find("moved it to"), std::string::npos) << logged[0];
            store.SetInt("TrackLevel", 2);
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(save));
        EXPECT_EQ(SaveStore(dir.path).GetInt("TrackLevel"), 2);
    }
}

TEST_F(SaveStoreTest, TheStoreKeepsABoundedNumberOfKeys) {
    std::string text = "{";
    // Fifty keys more than the store keeps; K1000 is the first and K(1000 + maxKeys) the first one
    // past the limit.
    for (size_t i = 0; i < SaveStore::maxKeys + 50; ++i) text += "\"K" + std::to_string(1000 + i) + "\": 1, ";
    text += "\"" + std::string(SaveStore::maxKeyBytes + 1, 'n') + "\": 1, \"Long\": \"" +
            std::string(SaveStore::maxStringBytes + 10, 'y') + "\"}";
    dir.Write("save.json", text);
    SaveStore store(dir.path);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_TRUE(store.HasKey("K1000"));
    EXPECT_FALSE(store.HasKey("K" + std::to_string(1000 + SaveStore::maxKeys)));
    EXPECT_FALSE(store.HasKey(std::string(SaveStore::maxKeyBytes + 1, 'n')));
    store.SetInt("OneMore", 1);
    EXPECT_FALSE(store.HasKey("OneMore"));
    store.SetInt("K1000", 2);  // a kept key still changes
    EXPECT_EQ(SaveStore(dir.path).GetInt("K1000"), 2);
}

TEST_F(SaveStoreTest, ATransactionIsOneWrite) {
    SaveStore store(dir.path);
    std::vector<std::string> written;
    // Runs after a write and reads the file back, so written counts the writes.
    store.afterWrite = [&] { written.push_back(dir.Read("save.json")); };
    {
        SaveStore::Transaction outer(store);
        store.SetInt("TotalPlays", 1);
        {
            SaveStore::Transaction inner(store);
            store.SetInt("RaceLevel", 2);
            // Save reports success although nothing is on disk yet; the end of the inner
            // transaction writes nothing either, as the check below shows.
            EXPECT_TRUE(store.Save());  // held until the outermost ends
        }
        store.SetInt("TrackLevel", 1);
        EXPECT_FALSE(dir.Exists("save.json"));
    }
    ASSERT_EQ(written.size(), 1u);
    SaveStore again(dir.path);
    EXPECT_EQ(again.GetInt("TotalPlays"), 1);
    EXPECT_EQ(again.GetInt("RaceLevel"), 2);
    EXPECT_EQ(again.GetInt("TrackLevel"), 1);
    store.SetBool("SoundOff", true);  // outside one, each change writes at once
    EXPECT_EQ(written.size(), 2u);
}

}  // namespace
