/*
 * Turns moments of the game into JSON lines, all going out through one helper. RaceStart empties
 * the frame times and opens a window in which FrameDone keeps them. RaceEnd writes the result,
 * then the summary of those frames, and closes the window, so a frame timed outside a race is
 * dropped.
 */
#include "game/GameReport.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/visual/TextRenderer.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"

namespace game {

namespace {

// Fields go out in the order they are listed, as the report documents them.
using Json = nlohmann::ordered_json;

// Indent -1 keeps the dump compact, and a line break inside a name is escaped, so one event stays
// on one line.
void WriteLine(std::ostream& out, const Json& line) {
    // Names come from the player: never let a bad byte break the line.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    // Flushed per event, so a program reading a pipe gets the line now and not when a buffer
    // fills.
    out.flush();
}

struct Finisher {
    std::string name;
    int finishPosition;
    bool player;
};

}  // namespace

void GameReport::Menu(const GameManager& gm) {
    WriteLine(*out_, Json{{"event", "menu"},
                      {"trackLevel", gm.race.trackLevel},
                      {"raceLevel", gm.RaceLevel()},
                      {"trackLevelActual", gm.race.trackLevelActual},
                      {"totalPlays", gm.totalPlays},
                      {"runners", gm.AllRunners().size()},
                      {"totalDistance", gm.race.totalDistance},
                      {"frame", platform::Time::frameCount()}});
}

void GameReport::RaceStart(const GameManager& /*gm*/, int race) {
    raceFrames_.Clear();
    racing_ = true;
    race_ = race;
    // The zero point for the times FrameDone stores; raceSeconds in RaceEnd counts from the
    // manager's own start time instead.
    raceStart_ = platform::Time::timeAsDouble();
    WriteLine(*out_, Json{{"event", "race_start"}, {"race", race}, {"frame", platform::Time::frameCount()}});
}

void GameReport::RaceEnd(const GameManager& gm, bool didWin) {
    std::vector<Finisher> finishers;
    for (platform::GameObject* runner : gm.AllRunners()) {
        if (!runner) continue;
        // The computer script is looked for first, so a runner is listed once even if it has both.
        // Runners that have not finished are left out.
        if (auto* ai = runner->GetComponent<runners::ComputerScript>()) {
            if (ai->finishedRace) finishers.push_back({ai->myName ? ai->myName->text : std::string(), ai->finishPosition, false});
        } else if (auto* player = runner->GetComponent<runners::PlayerScript>()) {
            if (player->finishedRace) finishers.push_back({gm.PlayerName(), player->finishPosition, true});
        }
    }
    // Stable, so runners with equal positions keep their order from AllRunners().
    std::stable_sort(finishers.begin(), finishers.end(),
                     [](const Finisher& a, const Finisher& b) { return a.finishPosition < b.finishPosition; });
    // An explicit array, so a race nobody finished gives [] and not null.
    Json list = Json::array();
    for (const Finisher& f : finishers)
        list.push_back(Json{{"name", f.name}, {"finishPosition", f.finishPosition}, {"player", f.player}});

    runners::PlayerScript* player = gm.GetPlayerScript();
    int finishPosition = player ? player->finishPosition : 0;
    // Without a player script this is false, so the line reports position 0 and eliminated true.
    bool finished = player && player->finishedRace;
    std::string placeLabel = gm.playerPosition ? gm.playerPosition->text() : std::string();
    double raceSeconds = platform::Time::timeAsDouble() - gm.RaceStartTime();
    WriteLine(*out_, Json{{"event", "race_end"},
                      {"didWin", didWin},
                      {"finishPosition", finishPosition},
                      {"eliminated", !finished},
                      {"placeLabel", placeLabel},
                      {"trackLevel", gm.race.trackLevel},
                      {"raceLevel", gm.RaceLevel()},
                      {"totalPlays", gm.totalPlays},
                      {"finishers", list},
                      {"raceSeconds", raceSeconds},
                      {"challenge", gm.LastRaceCode()},
                      {"frame", platform::Time::frameCount()}});
    // Comes after the race_end line and before racing_ is cleared; a second RaceEnd with no new
    // RaceStart writes no frames line.
    if (racing_ && raceFrames_.size() > 0) WriteFrames();
    racing_ = false;
}

void GameReport::FrameDone(float ms) {
    // Stored as seconds since RaceStart together with the frame's length, which lets WriteFrames
    // tell when a long frame came.
    if (racing_) raceFrames_.Add(platform::Time::timeAsDouble() - raceStart_, ms);
}

void GameReport::WriteFrames() {
    const platform::FrameTimes::Summary s = raceFrames_.Summarize();
    // Two decimals: 16.6667 becomes 1666.67, rounds to 1667 and gives 16.67.
    auto rounded = [](double v) { return std::round(v * 100.0) / 100.0; };
    Json longest = Json::array();
    for (const platform::FrameTimes::Frame& f : s.longest) longest.push_back(Json::array({rounded(f.at), rounded(f.ms)}));
    WriteLine(*out_, Json{{"event", "frames"},
                      {"race", race_},
                      {"frames", s.frames},
                      {"medianMs", rounded(s.medianMs)},
                      {"p95Ms", rounded(s.p95Ms)},
                      {"p99Ms", rounded(s.p99Ms)},
                      {"longestMs", rounded(s.longestMs)},
                      {"overTwiceMedian", s.overTwiceMedian},
                      {"longest", longest},
                      {"frame", platform::Time::frameCount()}});
}

}  // namespace game
