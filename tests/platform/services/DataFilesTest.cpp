/*
 * Checks reading and listing of data files along two routes: through an installed reader backed by
 * an in-memory map, and straight from a folder on disk.
 */
#include <gtest/gtest.h>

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
        DataFiles::SetReader([this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }
    // The reader holds this fixture's address, so it must go before the fixture does; the disk
    // test also depends on having none installed.
    void TearDown() override { DataFiles::SetReader({}); }
    std::map<std::string, std::string> files;
};

TEST_F(PackedDataFilesTest, ReadsThroughTheReaderAndListsFromTheIndex) {
    // Mixed line endings and a blank line are accepted, entries that point to another folder are
    // left out, and the rest is sorted. 02_b.json and notes.txt are not in the map, so listing
    // goes by the index without checking for the files.
    files["data/tracks/index.txt"] = "02_b.json\r\n01_a.json\n\n../tuning.json\nsub/x.json\n..\nnotes.txt\n";
    files["data/tracks/01_a.json"] = "{}";
    EXPECT_EQ(DataFiles::Read("data/tracks/01_a.json"), "{}");
    EXPECT_FALSE(DataFiles::Read("data/tracks/missing.json"));
    std::string error;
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
    // A subfolder must not appear among the files.
    std::filesystem::create_directories(dir.path / "sub");
    std::string error;
    auto names = DataFiles::List(dir.path.string(), error);
    ASSERT_TRUE(names) << error;
    EXPECT_EQ(*names, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(DataFiles::Read((dir.path / "a.json").string()), "[1]");
    EXPECT_FALSE(DataFiles::List((dir.path / "none").string(), error));
}

}  // namespace
