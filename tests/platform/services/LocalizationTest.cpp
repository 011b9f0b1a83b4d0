/*
 * Checks how a text is looked up and how a language is chosen, first with small tables written to
 * a temporary folder and then with the shipped ones. Directory and language are shared state, so
 * each test sets what it needs and the fixture puts the shipped English tables back. Warnings are
 * caught through the log sink and counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/services/Localization.h"

using namespace platform;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) logged.emplace_back(line);
        });
        dir.Write("en.json", R"({"Race": "Race", "GO!": "GO!", "Player1": "Player"})");
        dir.Write("es.json", R"({"Race": "Carrera", "GO!": "¡YA!", "Odd": 5})");
        // Cut off after the comma, so it cannot be parsed.
        dir.Write("xx.json", R"({"Race": "Broken",)");
        Localization::SetDirectory(dir.path);
    }
    void TearDown() override {
        Localization::SetDirectory(std::filesystem::path(SPLASHDASH_DATA_DIR) / "strings");
        Localization::SetLanguage("en");
        // The sink writes to this fixture's list and must not outlive it.
        Log::SetSink(nullptr);
    }
    TempDir dir;
    std::vector<std::string> logged;
};

TEST_F(LocalizationTest, LanguageThenEnglishThenTheKey) {
    // Region and encoding are dropped, which leaves es.
    Localization::SetLanguage("es_ES.UTF-8");
    EXPECT_EQ(Localization::language(), "es");
    EXPECT_EQ(Localization::Get("Race"), "Carrera");
    EXPECT_EQ(Localization::Get("Player1"), "Player");  // not translated: English
    EXPECT_EQ(Localization::Get("Fantastic"), "Fantastic");  // in no table: the key itself
    EXPECT_EQ(Localization::Get("Odd"), "Odd");  // not a text: skipped with a warning
    // The one warning is about Odd; falling back for Player1 and Fantastic logs nothing.
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(LocalizationTest, AnUnreadableTableIsReportedAndEnglishIsUsed) {
    Localization::SetLanguage("xx");
    EXPECT_EQ(Localization::Get("Race"), "Race");
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("xx.json"), std::string::npos);

    logged.clear();
    Localization::SetLanguage("fr");  // no table at all
    EXPECT_EQ(Localization::Get("GO!"), "GO!");
    EXPECT_FALSE(logged.empty());

    // A locale that is not a language name never reaches the file system.
    Localization::SetLanguage("../../etc/passwd");
    // The name is refused and the choice falls back to English.
    EXPECT_EQ(Localization::language(), "en");
}

// The shipped tables: at least the eight main languages, each with every English key (the
// game's own check of which keys it asks for is in tests/scene/CanvasTextTest.cpp).
TEST(StringTables, EveryLanguageHasEveryEnglishKey) {
    const std::filesystem::path dir = std::filesystem::path(SPLASHDASH_DATA_DIR) / "strings";
    Localization::SetDirectory(dir);
    std::vector<std::string> languages = Localization::Languages();
    for (const char* lang : {"en", "de", "es", "fr", "it", "pt", "nl", "pl"})
        EXPECT_NE(std::find(languages.begin(), languages.end(), lang), languages.end()) << lang;
    auto read = [&](const std::string& lang) {
        std::ifstream in(dir / (lang + ".json"));
        // With exceptions turned off, a missing or broken table gives a discarded value, which the
        // is_object checks catch.
        return nlohmann::json::parse(in, nullptr, false);
    };
    nlohmann::json en = read("en");
    ASSERT_TRUE(en.is_object());
    for (const std::string& lang : languages) {
        SCOPED_TRACE(lang);
        nlohmann::json table = read(lang);
        ASSERT_TRUE(table.is_object());
        // Equal size together with each English key being present means that a table has no extra
        // keys either.
        EXPECT_EQ(table.size(), en.size());
        for (auto it = en.begin(); it != en.end(); ++it) {
            ASSERT_TRUE(table.contains(it.key())) << it.key();
            ASSERT_TRUE(table[it.key()].is_string());
            EXPECT_FALSE(table[it.key()].get<std::string>().empty());
        }
    }
}

TEST(StringTables, TheFirstPreferredLanguageWithATableIsUsed) {
    Localization::SetDirectory(std::filesystem::path(SPLASHDASH_DATA_DIR) / "strings");
    // xx has no shipped table, so it is passed over; de_AT counts as de and comes before fr.
    Localization::SetLanguageFrom({"xx", "de_AT", "fr"});
    EXPECT_EQ(Localization::language(), "de");
    EXPECT_EQ(Localization::Get("GO!"), "LOS!");
    Localization::SetLanguageFrom({"xx", "yy"});
    EXPECT_EQ(Localization::language(), "en");
    // An empty list must leave a usable language too: English.
    Localization::SetLanguageFrom({});
    EXPECT_EQ(Localization::Get("GO!"), "GO!");
}

}  // namespace
