/*
 * Tests how data files are read, listed and parsed. The packed tests install a reader that answers
 * from a map in memory, while the disk tests use real files in a temporary folder. In both, a
 * failure gives an empty result and a message that names the file, so most checks look at the
 * result and the error text together.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/services/DataFiles.h"

using namespace platform;

namespace {

// A packed data folder as the phone sees it: files by path, read through the installed reader.
class PackedDataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reader looks into this fixture's map at each call, so a test can add files after
        // SetUp. No value means that there is no such file.
        DataFiles::SetReader([this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }
    // The reader holds a pointer to this fixture and is shared by the program. It has to go before
    // the fixture does, and the disk tests need it gone to reach real files.
    void TearDown() override { DataFiles::SetReader({}); }
    std::map<std::string, std::string> files;
};

TEST_F(PackedDataFilesTest, ReadsThroughTheReaderAndListsFromTheIndex) {
    // An untidy index on purpose: a Windows line end, an empty line, names out of order, and
    // entries that lead to another folder. Only plain file names come back, sorted and without the
    // line end.
    files["data/tracks/index.txt"] = "02_b.json\r\n01_a.json\n\n../tuning.json\nsub/x.json\n..\nnotes.txt\n";
    files["data/tracks/01_a.json"] = "{}";
    std::string error;
    // The limit itself is allowed: the two bytes of {} pass with 2 and fail with 1.
    EXPECT_EQ(DataFiles::Read("data/tracks/01_a.json", 2, error), "{}");
    EXPECT_FALSE(DataFiles::Read("data/tracks/01_a.json", 1, error));  // over its limit
    EXPECT_FALSE(DataFiles::Read("data/tracks/missing.json", 100, error));
    EXPECT_NE(error.find("data/tracks/missing.json"), std::string::npos);
    auto names = DataFiles::List("data/tracks", error);
    ASSERT_TRUE(names) << error;
    EXPECT_EQ(*names, (std::vector<std::string>{"01_a.json", "02_b.json", "notes.txt"}));
}

TEST_F(PackedDataFilesTest, AFolderWithoutIndexCannotBeListed) {
    std::string error;
    EXPECT_FALSE(DataFiles::List("data/strings", error));
    EXPECT_NE(error.find("data/strings/index.txt"), std::string::npos);
}

TEST(DiskDataFilesTest, ListsTheFilesOfAFolderSorted) {
    TempDir dir;
    dir.Write("b.json", "{}");
    dir.Write("a.json", "[1]");
    // A folder inside must not turn up in the list.
    std::filesystem::create_directories(dir.path / "sub");
    std::string error;
    auto names = DataFiles::List(dir.path.string(), error);
    ASSERT_TRUE(names) << error;
    EXPECT_EQ(*names, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(DataFiles::Read((dir.path / "a.json").string(), 100, error), "[1]");
    EXPECT_FALSE(DataFiles::List((dir.path / "none").string(), error));
}

// A data file is read as the save is: a FIFO, a device, a folder or an oversized file is refused
// at once with the file named, never read until memory runs out or waited on for ever.
TEST(DiskDataFilesTest, OddFilesAreRefusedAtOnceWithTheirName) {
    TempDir dir;
    const std::filesystem::path file = dir.path / "tuning.json";
    // The words expected in the error, each with a step that puts the odd thing at the same path.
    // The link leads to a device that never ends, so its target has to be checked too. The last
    // step makes nothing, for the missing file.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"not a regular file", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"not a regular file", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
        {"a folder", [&] { std::filesystem::create_directory(file); }},
        {"larger than 1024 bytes", [&] { dir.Write("tuning.json", std::string(5000, '[')); }},
        {"no such file", [] {}},
    };
    for (const auto& [why, make] : cases) {
        SCOPED_TRACE(why);
        // Clears what the case before left. A link is removed itself, not the device it points to.
        std::filesystem::remove_all(file);
        make();
        std::string error;
        EXPECT_FALSE(DataFiles::Read(file.string(), 1024, error));
        EXPECT_NE(error.find(file.string() + ": " + why), std::string::npos) << error;
    }
}

TEST(DataFilesJsonTest, AParseErrorNamesItsLineAndColumn) {
    // Lines and columns count from 1. The x on the third line is its 14th character; the text that
    // breaks off after 6 characters is reported at column 7, one past its end. The 200000 open
    // brackets must be stopped by the depth limit, not by running out of stack.
    const std::pair<std::string, std::string> cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": [1, 2 x]\n}", "t.json: not valid JSON at line 3, column 14: "},
        {"{\"a\": ", "t.json: not valid JSON at line 1, column 7: "},
        {"[1] [2]", "t.json: not valid JSON at line 1, column 5: "},
        {std::string(200000, '['), "t.json: nested deeper than 64 lists or objects"},
    };
    for (const auto& [text, said] : cases) {
        std::string error;
        EXPECT_FALSE(DataFiles::ParseJson(text, "t.json", error));
        // Only the start is compared, as the parser's own words follow it.
        EXPECT_EQ(error.substr(0, said.size()), said) << error;
    }
    std::string error;
    // The last argument lets comments through.
    auto parsed = DataFiles::ParseJson("{\"a\": [1] // why\n}", "t.json", error, true);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ((*parsed)["a"][0], 1);
}

}  // namespace
