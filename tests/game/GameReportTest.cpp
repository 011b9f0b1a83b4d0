// The --report lines: one JSON object a line, for the menu, GO and the end screen.
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameReport.h"
#include "runners/PlayerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "scene/GameSceneFixture.h"

namespace {
// A line that is not valid JSON becomes a discarded value instead of throwing and still counts, so
// the size checks see every line written.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}
}  // namespace

TEST_F(GameSceneFixture, ReportsMenuStartAndEnd) {
    std::ostringstream out;
    game::GameReport report(out);
    Build();
    // The report is attached before the first frames, so that the first opening of the menu is
    // already written to it.
    gm->report = &report;
    ASSERT_TRUE(StepToMenu());
    StepFrames(3);  // one menu line per opening
    std::vector<nlohmann::json> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 1u) << out.str();
    EXPECT_EQ(lines[0]["event"], "menu");
    EXPECT_EQ(lines[0]["trackLevel"], 1);
    EXPECT_EQ(lines[0]["raceLevel"], 1);
    EXPECT_EQ(lines[0]["trackLevelActual"], 1);
    EXPECT_EQ(lines[0]["totalPlays"], 0);
    EXPECT_EQ(lines[0]["runners"], gm->AllRunners().size());
    EXPECT_GT(lines[0]["totalDistance"].get<double>(), 0.0);
    EXPECT_TRUE(lines[0]["frame"].is_number_integer());

    ASSERT_TRUE(StartRaceToGo());
    // The stream is never cleared, so each call parses the whole output again and the index of a
    // line is its place in the order of events.
    lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "race_start");
    EXPECT_EQ(lines[1]["race"], 1);

    StepSeconds(2.0f);
    runners::PlayerScript* player = gm->GetPlayerScript();
    // The finish is set by hand, so the place is known without running the race to its end. Second
    // place together with EndScreen(true) shows that didWin does not require finishing first.
    player->finishedRace = true;
    player->finishPosition = 2;
    gm->EndScreen(true);
    lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 3u);
    const nlohmann::json& end = lines[2];
    EXPECT_EQ(end["event"], "race_end");
    EXPECT_EQ(end["didWin"], true);
    EXPECT_EQ(end["finishPosition"], 2);
    EXPECT_EQ(end["eliminated"], false);
    EXPECT_EQ(end["raceLevel"], 2);  // as saved after the end screen
    EXPECT_EQ(end["trackLevel"], 1);
    EXPECT_EQ(end["totalPlays"], 1);
    // The time counts from GO, so the two seconds stepped above are the whole race; the tolerance
    // allows about three frames at 60 a second.
    EXPECT_NEAR(end["raceSeconds"].get<double>(), 2.0, 0.05);
    ASSERT_TRUE(end["finishers"].is_array());
    // The player's entry is looked up by its flag because the order of the finishers is not part
    // of the check. Place and name must both match in that entry.
    bool playerListed = false;
    for (const auto& f : end["finishers"])
        if (f["player"] == true) playerListed = f["finishPosition"] == 2 && f["name"] == gm->PlayerName();
    EXPECT_TRUE(playerListed);
    EXPECT_TRUE(end["placeLabel"].is_string());

    // After the reset the menu is reported again with the new progress.
    gm->ResetLevel();
    ASSERT_TRUE(StepToMenu());
    StepFrames(1);
    lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["event"], "menu");
    EXPECT_EQ(lines[3]["raceLevel"], 2);
    EXPECT_EQ(lines[3]["totalPlays"], 1);
}
