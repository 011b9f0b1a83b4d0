/*
 * Exercises SaveStore and SaveLock against real files in a temporary folder. A typical test writes
 * a save.json by hand or through a store, opens a store on the folder, then checks the values it
 * returns, the files left on disk and the lines it logged. Opening a second store on the same
 * folder stands in for a restart, so what it reads must have reached the disk. The later tests
 * cover backups, limits on what is kept, handing the folder from one copy to another and grouping
 * changes into one write.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/services/SaveLock.h"
#include "platform/services/SaveStore.h"

using namespace platform;

namespace {

// Shared by the tests below: a folder of its own for the save, and the non-Info log lines gathered
// while the test runs. An empty list therefore means the store had nothing to complain about, and
// a size of one means it put its complaints in one line.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) logged.emplace_back(line);
        });
    }
    // The sink captures this fixture, so it has to be taken out before the fixture is destroyed.
    void TearDown() override { Log::SetSink(nullptr); }
    // The backups beside the save, oldest first.
    std::vector<std::string> Backups() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
            std::string name = e.path().filename().string();
            // The prefix and the suffix may share the dot, so the plain save.json.corrupt counts
            // as a backup too, while save.json and its .tmp files do not.
            if (name.rfind("save.json.", 0) == 0 && name.ends_with(".corrupt")) names.push_back(name);
        }
        // The plain name is put first by hand: digits sort before letters, so by text alone
        // save.json.20... would come ahead of save.json.corrupt. The remaining names are taken to
        // sort by age.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return (a == "save.json.corrupt") != (b == "save.json.corrupt") ? a == "save.json.corrupt" : a < b;
        });
        return names;
    }
    std::string NewestBackup() const {
        auto names = Backups();
        // The marker keeps a missing backup apart from an empty one, which is a valid result when
        // the broken save was itself empty.
        return names.empty() ? std::string("(none)") : dir.Read(names.back());
    }
    // Backups() has finished listing the folder before the first removal, so nothing is deleted
    // under a running directory iterator.
    void RemoveBackups() const {
        for (const std::string& name : Backups()) std::filesystem::remove(dir.path / name);
    }
    TempDir dir;
    std::vector<std::string> logged;
};

TEST_F(SaveStoreTest, EveryTypeSurvivesARestart) {
    {
        SaveStore store(dir.path);
        EXPECT_FALSE(dir.Exists("save.json"));  // nothing is written before something is set
        store.SetInt("TrackLevel", 4);
        store.SetFloat("Volume", 0.25f);
        // Quotes, angle brackets and a non-ASCII letter check that escaping on write and
        // unescaping on read cancel out.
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
    // Two folder levels are missing, so the first save has to create both.
    SaveStore store(dir.path / "not" / "yet");
    EXPECT_EQ(store.GetInt("TotalPlays"), 0);
    EXPECT_EQ(store.GetInt("SetFlag", 20), 20);
    EXPECT_FALSE(store.HasKey("PlayerName"));
    store.SetBool("VibrateOff", false);  // the folder is made on the first save
    // The stored value is false, the same as a likely default, so HasKey is asked instead: it
    // shows that the key itself was written.
    EXPECT_TRUE(SaveStore(dir.path / "not" / "yet").HasKey("VibrateOff"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(SaveStoreTest, ABrokenFileIsMovedAsideAndTheNextSaveWorks) {
    // Each text either fails to parse as one complete JSON value or, like the list and 42, parses
    // to something that is not an object. Nothing is salvaged from these, not even the complete
    // TrackLevel in the cut-off second text.
    const char* broken[] = {"", "{\"TrackLevel\": 3,", "TrackLevel=3", "[1, 2, 3]", "42", "\x89PNG\r\n",
                            "{\"TrackLevel\": 3} {}", "{\"TrackLevel\": [3}", "{\"A\": \"cut"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // The cases share one folder and one log, so both are emptied here; otherwise the count of
        // one line and the newest backup could come from the case before.
        logged.clear();
        RemoveBackups();
        dir.Write("save.json", text);
        {
            SaveStore store(dir.path);
            EXPECT_EQ(store.GetInt("TrackLevel", 1), 1);
            // The broken file was moved, not copied: until the next save there is no save.json at
            // all.
            EXPECT_FALSE(dir.Exists("save.json"));
            EXPECT_EQ(NewestBackup(), text);
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find("save.json"), std::string::npos);
            store.SetInt("TrackLevel", 2);
        }
        EXPECT_EQ(SaveStore(dir.path).GetInt("TrackLevel", 1), 2);
    }
}

TEST_F(SaveStoreTest, WronglyTypedValuesFallBackToTheirDefaults) {
    // No schema is passed to this store, so a mismatch shows up only when a key is read with a
    // particular getter. Loading neither logs nor repairs, and the values stay as they are in the
    // file.
    dir.Write("save.json", R"({"TrackLevel": "three", "RaceLevel": 2.0, "SetFlag": 7, "SoundOff": 1,
                              "PlayerName": 12, "Volume": 3, "Big": 1e40, "Bad": null, "List": [1]})");
    SaveStore store(dir.path);
    EXPECT_EQ(store.GetInt("TrackLevel", 1), 1);
    EXPECT_EQ(store.GetInt("RaceLevel", 1), 2);    // a whole float reads as an int
    EXPECT_EQ(store.GetInt("SetFlag", 20), 7);
    EXPECT_FALSE(store.GetBool("SoundOff", false));  // 1 is not a bool
    EXPECT_EQ(store.GetString("PlayerName", "Player"), "Player");
    EXPECT_FLOAT_EQ(store.GetFloat("Volume", 1.0f), 3.0f);  // an int reads as a float
    // 1e40 is beyond the range of both int and float, so both getters give their defaults instead
    // of a clamped or infinite number.
    EXPECT_EQ(store.GetInt("Big", 5), 5);
    EXPECT_FLOAT_EQ(store.GetFloat("Big", 0.5f), 0.5f);
    EXPECT_EQ(store.GetInt("Bad", 4), 4);
    EXPECT_TRUE(store.HasKey("Bad"));  // undeclared keys are kept whatever they hold
    EXPECT_TRUE(store.HasKey("List"));
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(Backups().empty());

    // NaN is refused by the setter, and the earlier value of 3 stays.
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
    // The exact bytes are kept so that the failed save further down can be shown to have left the
    // file untouched.
    const std::string previous = dir.Read("save.json");

    // A save cut off before its rename leaves a half-written temporary file behind; the next
    // start reads the previous save and clears the leftovers.
    dir.Write("save.json.tmp", "{\"RaceLevel\": 5, \"Tra");
    // The first number after .tmp. is the id of the process that wrote the file. This one belongs
    // to no running process, so the leftover may be cleared at load.
    dir.Write("save.json.tmp.999999999.1.123", "{");
    {
        SaveStore store(dir.path);
        EXPECT_EQ(store.GetInt("RaceLevel", 1), 4);
        EXPECT_TRUE(logged.empty());
        EXPECT_FALSE(dir.Exists("save.json.tmp"));
        EXPECT_FALSE(dir.Exists("save.json.tmp.999999999.1.123"));
    }

    // A save that cannot write at all (its folder became a file) fails, says so, and keeps
    // the change for the next save.
    const std::filesystem::path moved = dir.path.string() + "-moved";
    {
        SaveStore store(dir.path);
        // With autoSave off SetInt changes only the value in memory, so the explicit Save() below
        // is the first attempt to write it.
        store.autoSave = false;
        store.SetInt("RaceLevel", 5);
        // The real folder is set aside and a plain file takes its path, so no file can be created
        // under dir.path. Both steps are undone before the save is compared and retried.
        std::filesystem::rename(dir.path, moved);
        std::ofstream(dir.path) << "not a folder";
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(logged.empty());
        std::filesystem::remove(dir.path);
        std::filesystem::rename(moved, dir.path);
        EXPECT_EQ(dir.Read("save.json"), previous);
        // No value is set again before this call: the 5 from before the failure must still be
        // waiting to be written.
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(SaveStore(dir.path).GetInt("RaceLevel", 1), 5);
}

TEST_F(SaveStoreTest, ATemporaryFileNeverWritesThroughALink) {
    dir.Write("victim", "keep me");
    // Both fixed names are links to the victim file before the store starts. The NaN below forces
    // a repair with a backup, and SetInt forces a save, so both kinds of write happen while the
    // links are there.
    for (const char* name : {"save.json.tmp", "save.json.corrupt"})
        std::filesystem::create_symlink(dir.path / "victim", dir.path / name);
    dir.Write("save.json", R"({"RaceLevel": 2, "Junk": NaN})");  // a repair keeps a copy aside
    {
        SaveStore store(dir.path);
        store.SetInt("RaceLevel", 3);
    }
    EXPECT_EQ(dir.Read("victim"), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path / "save.json.tmp"));
    // The link sorts as the oldest backup and would read as "keep me", so getting the original
    // text proves that the new backup is a separate file.
    EXPECT_EQ(NewestBackup(), R"({"RaceLevel": 2, "Junk": NaN})");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "save.json.corrupt"));  // an older backup, kept
    EXPECT_EQ(SaveStore(dir.path).GetInt("RaceLevel"), 3);
}

// The game's own rules for a few keys.
SaveSchema Schema() {
    // Int and Float take the lowest and highest allowed value. A number outside is clamped to the
    // nearer end, so RaceLevel 999999 becomes 5 and Volume -3 becomes 0, while a value of the
    // wrong kind is dropped and the caller's default applies.
    return {{"RaceLevel", SaveKeyRule::Int(1, 5)},
            {"TrackLevel", SaveKeyRule::Int(1, 1000000)},
            {"TotalPlays", SaveKeyRule::Int(0, 1000000000)},
            {"Volume", SaveKeyRule::Float(0.0f, 1.0f)},
            {"PlayerName", SaveKeyRule::String()},
            {"SoundOff", SaveKeyRule::Bool()}};
}

TEST_F(SaveStoreTest, ADeclaredKeyIsRepairedAloneAndTheRestIsKept) {
    struct Case {
        const char* raceLevel;
        int read;  // -1: dropped, the default applies
    };
    // A fraction such as 2.5 is dropped rather than rounded, but 4.0 is whole and passes
    // unrepaired. 9223372036854775808 is one more than a signed 64-bit integer can hold and still
    // clamps to 5 instead of wrapping to a negative number and giving 1.
    const Case cases[] = {{"\"3\"", -1}, {"true", -1}, {"2.5", -1}, {"\"NaN\"", -1}, {"null", -1},
                          {"9223372036854775808", 5}, {"-5", 1}, {"0", 1}, {"999999", 5}, {"4.0", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raceLevel);
        logged.clear();
        // TrackLevel, TotalPlays and Volume are out of range in every case, so there is a repair,
        // a log line and a backup even when RaceLevel is fine.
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
            // Only the 4.0 case reads as 4, and it is the one case where RaceLevel needs no repair
            // and must not be named.
            EXPECT_EQ(logged[0].find("\"RaceLevel\"") != std::string::npos, c.read != 4);
            EXPECT_EQ(NewestBackup(), text);

            // A counter at its top saturates; a value of the wrong kind is refused.
            store.SetInt("TotalPlays", 2147483647);
            store.SetString("RaceLevel", "five");
            // Below the range, so it is stored as 1, the lowest TrackLevel allowed.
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
    // Each pair holds the name as it stands in the file and as it should read. The doubled
    // backslashes put JSON escapes into the file: a surrogate half on its own turns into one
    // replacement character, as does each invalid raw byte.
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
        // The last case is the only one with nothing to repair, so it alone must log nothing.
        EXPECT_EQ(logged.size(), read == cases[3].second ? 0u : 1u);
    }
}

TEST_F(SaveStoreTest, OddOrHugeFilesAreMovedAsideWithoutBlockingTheStart) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::filesystem::path save = dir.path / "save.json";
    // Opening a FIFO to read can wait for a writer, and /dev/zero has no end, so a store that
    // simply read the path would hang here. The 200000 open brackets would exhaust the stack of a
    // parser that recurses per level, and the last text is 9 bytes over maxFileBytes.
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
        // The previous case ends with a regular save.json, and mkfifo, create_symlink and
        // create_directory all need the name to be free.
        std::filesystem::remove_all(save);
        RemoveBackups();
        c.make();
        {
            SaveStore store(dir.path, Schema());
            EXPECT_EQ(store.GetInt("TrackLevel", 1), 1);
            ASSERT_EQ(logged.size(), 1u);
            // Only the message is checked, not the backup's content: reading back a moved FIFO or
            // a link to /dev/zero could block or never end.
            EXPECT_NE(logged[0].find("moved it to"), std::string::npos) << logged[0];
            store.SetInt("TrackLevel", 2);
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(save));
        EXPECT_EQ(SaveStore(dir.path).GetInt("TrackLevel"), 2);
    }
}

TEST_F(SaveStoreTest, TheStoreKeepsABoundedNumberOfKeys) {
    std::string text = "{";
    // There are 50 more short keys than the store holds. They are kept in file order, so K1000
    // stays and the key numbered 1000 + maxKeys is the first one left out.
    for (size_t i = 0; i < SaveStore::maxKeys + 50; ++i) text += "\"K" + std::to_string(1000 + i) + "\": 1, ";
    text += "\"" + std::string(SaveStore::maxKeyBytes + 1, 'n') + "\": 1, \"Long\": \"" +
            std::string(SaveStore::maxStringBytes + 10, 'y') + "\"}";
    dir.Write("save.json", text);
    SaveStore store(dir.path);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_TRUE(store.HasKey("K1000"));
    EXPECT_FALSE(store.HasKey("K" + std::to_string(1000 + SaveStore::maxKeys)));
    EXPECT_FALSE(store.HasKey(std::string(SaveStore::maxKeyBytes + 1, 'n')));
    // The store is already full, so a new key is refused, while changing one it holds still works.
    store.SetInt("OneMore", 1);
    EXPECT_FALSE(store.HasKey("OneMore"));
    store.SetInt("K1000", 2);  // a kept key still changes
    EXPECT_EQ(SaveStore(dir.path).GetInt("K1000"), 2);
}

// A newer version's keys survive an older game's session unchanged, whatever they hold.
TEST_F(SaveStoreTest, KeysOfANewerVersionAreKeptAsTheyWere) {
    // The values are picked to be easy to lose: nulls, an empty list, nested objects and
    // 18446744073709551615, which fits only an unsigned 64-bit integer.
    const nlohmann::json future = nlohmann::json::parse(R"({
        "Records": [{"track": 1, "time": 71.25, "ghost": null}, {"track": 2, "time": 80}],
        "Nothing": null, "Garage": {"skins": ["red", "blue"], "chosen": {"index": 3}},
        "Empty": [], "Flag": true, "Ratio": 0.1, "Huge": 18446744073709551615, "Note": "hé"})");
    nlohmann::json file = future;
    file["TrackLevel"] = 2;
    dir.Write("save.json", file.dump(1));
    {
        SaveStore store(dir.path, Schema());
        EXPECT_EQ(store.GetInt("TrackLevel"), 2);
        store.SetInt("TrackLevel", 3);  // a race's progress
        store.SetInt("TotalPlays", 1);
    }
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(Backups().empty());
    nlohmann::json written = nlohmann::json::parse(dir.Read("save.json"));
    // Parsed values are compared, not text, so the store is free to change spacing and key order.
    for (auto it = future.begin(); it != future.end(); ++it) EXPECT_EQ(written[it.key()], it.value()) << it.key();
    EXPECT_EQ(written["TrackLevel"], 3);
}

TEST_F(SaveStoreTest, AByteOrderMarkIsNoDamage) {
    dir.Write("save.json", "\xEF\xBB\xBF{\"TrackLevel\": 4}");
    EXPECT_EQ(SaveStore(dir.path, Schema()).GetInt("TrackLevel"), 4);
    EXPECT_TRUE(logged.empty());
}

// A list of ones that takes `bytes` bytes and more.
std::string ManyOnes(size_t bytes) {
    // Grows by two bytes a step and adds the bracket last, so the result is longer than asked:
    // ManyOnes(5) gives [1,1,1], which is 7 bytes.
    std::string list = "[1";
    while (list.size() < bytes) list += ",1";
    return list + "]";
}

// One bad value goes; every other key stays.
TEST_F(SaveStoreTest, OneBadValueCostsOnlyItsKey) {
    std::string deep = "1";
    for (int i = 0; i < 40; ++i) deep = "[" + deep + "]";
    struct Case {
        const char* what;
        std::string key;
        std::string value;
    };
    // Some of these values are not JSON at all (NaN, undefined, nothing, a bad escape); others are
    // well formed but too deep, too long or too large. Both sorts must cost one key, so the reader
    // has to find where a bad value ends and carry on after it.
    const Case cases[] = {
        {"a 1 MB name", "PlayerName", "\"" + std::string(1 << 20, 'n') + "\""},
        {"a list nested 40 deep", "Records", deep},
        {"a declared key nested 40 deep", "RaceLevel", deep},
        {"a NaN literal", "Volume", "NaN"},
        {"NaN in a list", "Records", "[1, NaN]"},
        {"1e400", "TotalPlays", "1e400"},
        {"-Infinity", "Ratio", "-Infinity"},
        {"a broken escape", "PlayerName", "\"A\\qB\""},
        {"a bare word", "Later", "undefined"},
        {"no value", "Later", ""},
        {"an unknown value over its bound", "Records", "\"" + std::string(SaveStore::maxStringBytes + 1, 'r') + "\""},
        {"an unknown list over its bound", "Records", ManyOnes(SaveStore::maxValueBytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        RemoveBackups();
        // The map writes its keys in sorted order, so most bad values have good keys after them,
        // and those must still be read.
        std::map<std::string, std::string> members = {{"TrackLevel", "7"},   {"RaceLevel", "3"},      {"TotalPlays", "12"},
                                                      {"PlayerName", "\"Ana\""}, {"SoundOff", "true"},
                                                      {"Volume", "0.5"},    {"Records", "[{\"t\": 1}]"}, {"Ratio", "0.25"}};
        // Replaces the good value of a listed key, or adds Later, which the good set does not
        // have.
        members[c.key] = c.value;
        std::string text = "{";
        for (const auto& [key, value] : members) text += (text.size() > 1 ? ",\n \"" : "\"") + key + "\": " + value;
        text += "}";
        dir.Write("save.json", text);
        {
            SaveStore store(dir.path, Schema());
            EXPECT_EQ(store.GetInt("TrackLevel"), 7);
            // -1 lies outside the range of RaceLevel, so it can come only from the default and
            // shows that the key was dropped.
            EXPECT_EQ(store.GetInt("RaceLevel", -1), c.key == "RaceLevel" ? -1 : 3);
            EXPECT_EQ(store.GetInt("TotalPlays", -1), c.key == "TotalPlays" ? -1 : 12);
            EXPECT_EQ(store.GetString("PlayerName", "-"), c.key == "PlayerName" ? "-" : "Ana");
            EXPECT_TRUE(store.GetBool("SoundOff"));
            EXPECT_FLOAT_EQ(store.GetFloat("Volume", -1.0f), c.key == "Volume" ? -1.0f : 0.5f);
            EXPECT_FLOAT_EQ(store.GetFloat("Ratio", -1.0f), c.key == "Ratio" ? -1.0f : 0.25f);
            EXPECT_EQ(store.HasKey("Records"), c.key != "Records");
            EXPECT_FALSE(store.HasKey("Later"));
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find("\"" + c.key + "\""), std::string::npos) << logged[0];
            EXPECT_EQ(NewestBackup(), text);
            store.SetInt("TrackLevel", 8);
        }
        SaveStore again(dir.path, Schema());
        EXPECT_EQ(again.GetInt("TrackLevel"), 8);
        EXPECT_EQ(again.GetString("PlayerName", "-"), c.key == "PlayerName" ? "-" : "Ana");
        // Even the 1 MB name must be gone from the rewritten save; its full text stays in the
        // backup only.
        EXPECT_LT(dir.Read("save.json").size(), 1000u);
    }
}

// What the store keeps of a newer version stays within its bound as written, so the file it
// writes always reads back whole.
TEST_F(SaveStoreTest, WhatIsKeptOfANewerVersionAlwaysReadsBack) {
    const int count = 40;
    auto name = [](int i) { return "Future" + std::to_string(100 + i); };
    std::string text = "{";
    // Each list is 2001 bytes, so the 40 together come to about 80 KB, more than the store may
    // keep, and some must be dropped.
    for (int i = 0; i < count; ++i) text += "\"" + name(i) + "\": " + ManyOnes(2000) + ", ";
    text += "\"TrackLevel\": 2}";
    dir.Write("save.json", text);
    int kept = 0;
    {
        SaveStore store(dir.path, Schema());
        for (int i = 0; i < count; ++i) kept += store.HasKey(name(i));
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, count);
        ASSERT_EQ(logged.size(), 1u);  // the ones past the bound, named
        store.SetInt("TrackLevel", 3);
    }
    // The bound has to hold for the text as written, layout included; the extra 4096 bytes leave
    // room for what is not counted as kept.
    EXPECT_LE(std::filesystem::file_size(dir.path / "save.json"), SaveStore::maxKeptBytes + 4096);
    logged.clear();
    SaveStore again(dir.path, Schema());
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(again.GetInt("TrackLevel"), 3);
    int still = 0;
    for (int i = 0; i < count; ++i) still += again.HasKey(name(i));
    // If the written form took more room than the store had counted, this second load would drop
    // further keys and the two counts would differ.
    EXPECT_EQ(still, kept);
}

// Each corruption or repair keeps its own backup; the oldest goes only once a newer one is
// safely written, and no more than three stay.
TEST_F(SaveStoreTest, EachCorruptionKeepsItsOwnBackup) {
    dir.Write("save.json.corrupt", "an older version's backup");
    // The second text is only repaired and the other three are moved aside whole, so both ways of
    // making a backup are covered.
    const std::string texts[] = {"{\"TrackLevel\": 2,", "{\"TrackLevel\": NaN}", "not json", "{\"TrackLevel\": [1}"};
    for (const std::string& text : texts) {
        dir.Write("save.json", text);
        SaveStore store(dir.path, Schema());
        EXPECT_EQ(NewestBackup(), text);
    }
    std::vector<std::string> names = Backups();
    // Five backups were made in all, counting the plain one. With three kept, the plain one and
    // that of texts[0] are gone. The assert also guards the indexing below.
    ASSERT_EQ(names.size(), SaveStore::keptBackups);
    EXPECT_EQ(dir.Read(names[0]), texts[1]);
    EXPECT_EQ(dir.Read(names[1]), texts[2]);
    EXPECT_EQ(dir.Read(names[2]), texts[3]);
    for (const std::string& name : names) EXPECT_NE(name.find("save.json.20"), std::string::npos) << name;
}

// Another running copy's write in progress is never removed at load; a dead one's is.
TEST_F(SaveStoreTest, AStartLeavesALiveCopysTemporaryFileAlone) {
    // The parent process is certain to be another process and is normally still running, so its id
    // marks a write in progress.
    const std::string live = "save.json.tmp." + std::to_string(::getppid()) + ".1.5";
    const std::string dead = "save.json.tmp.999999999.1.5";
    dir.Write(live, "{\"TrackLevel\": 9");
    dir.Write(dead, "{");
    SaveStore store(dir.path);
    EXPECT_TRUE(dir.Exists(live));
    EXPECT_FALSE(dir.Exists(dead));
}

// One game at a time: a second copy is refused the folder until the owner hands it over, and
// then reads what the owner last had.
TEST_F(SaveStoreTest, ASecondCopyTakesTheSaveOverCleanly) {
    std::string why;
    auto first = std::make_unique<SaveStore>(dir.path, Schema(), SaveLock::TryTake(dir.path, why));
    first->SetInt("TotalPlays", 4);
    // Starts at the value not expected, so the check below passes only if TryTake really sets it.
    SaveLock::Refusal refusal = SaveLock::Refusal::Unavailable;
    EXPECT_EQ(SaveLock::TryTake(dir.path, why, &refusal), nullptr);
    EXPECT_EQ(refusal, SaveLock::Refusal::HeldElsewhere);
    EXPECT_NE(why.find("in use by another copy"), std::string::npos) << why;
    // Where no lock file can be made no save can be written either: unavailable, not held.
    EXPECT_EQ(SaveLock::TryTake(dir.path / "save.json" / "inside", why, &refusal), nullptr);
    EXPECT_EQ(refusal, SaveLock::Refusal::Unavailable);
    EXPECT_NE(why.find(std::to_string(::getpid())), std::string::npos) << why;

    first->autoSave = false;
    first->SetInt("TotalPlays", 5);  // not written yet: the hand-over writes it
    EXPECT_FALSE(first->HandOverIfAsked());
    // A request left by a copy that has since died is no request.
    dir.Write(SaveLock::requestName, "999999999\n");
    // The request file is not looked at on every call, so one call more than handOverCheckCalls
    // makes sure that at least one of them checks.
    for (int call = 0; call <= SaveStore::handOverCheckCalls; ++call) EXPECT_FALSE(first->HandOverIfAsked());
    EXPECT_FALSE(dir.Exists(SaveLock::requestName));
    ASSERT_TRUE(SaveLock::AskForHandOver(dir.path, why)) << why;
    bool handed = false;
    for (int call = 0; call <= SaveStore::handOverCheckCalls && !handed; ++call) handed = first->HandOverIfAsked();
    ASSERT_TRUE(handed);
    first->SetInt("TotalPlays", 6);  // the old copy writes no more
    EXPECT_FALSE(first->Save());

    // The first store still exists here: the hand-over itself releases the lock, not the store's
    // destruction.
    auto lock = SaveLock::TryTake(dir.path, why);
    ASSERT_NE(lock, nullptr) << why;
    SaveStore second(dir.path, Schema(), std::move(lock));
    // 5 shows that the hand-over wrote the pending change; 4 would mean it was lost, and 6 that
    // the old copy wrote after giving the folder up.
    EXPECT_EQ(second.GetInt("TotalPlays"), 5);
    EXPECT_FALSE(dir.Exists(SaveLock::requestName));
    // Destroying the old store must not write its 6 over the new owner's save.
    first.reset();
    EXPECT_EQ(SaveStore(dir.path, Schema()).GetInt("TotalPlays"), 5);
}

TEST_F(SaveStoreTest, ATransactionIsOneWrite) {
    SaveStore store(dir.path);
    std::vector<std::string> written;
    // Called after each write to disk, so the length of the list counts the writes.
    store.afterWrite = [&] { written.push_back(dir.Read("save.json")); };
    {
        SaveStore::Transaction outer(store);
        store.SetInt("TotalPlays", 1);
        {
            SaveStore::Transaction inner(store);
            store.SetInt("RaceLevel", 2);
            // Returns true although nothing is on disk yet; a caller inside a transaction cannot
            // take it as proof of a write.
            EXPECT_TRUE(store.Save());  // held until the outermost ends
        }
        store.SetInt("TrackLevel", 1);
        EXPECT_FALSE(dir.Exists("save.json"));
    }
    // Ending the inner transaction wrote nothing; the three changes went out together when the
    // outer one ended.
    ASSERT_EQ(written.size(), 1u);
    SaveStore again(dir.path);
    EXPECT_EQ(again.GetInt("TotalPlays"), 1);
    EXPECT_EQ(again.GetInt("RaceLevel"), 2);
    EXPECT_EQ(again.GetInt("TrackLevel"), 1);
    store.SetBool("SoundOff", true);  // outside one, each change writes at once
    EXPECT_EQ(written.size(), 2u);
}

}  // namespace
