#pragma once
// One JSON line per game event on a stream (stdout with --report): the menu opening, the GO
// step and the end screen. GameManager calls it when its `report` is set; nothing else writes
// to the stream.
#include <iosfwd>

namespace game {

class GameManager;

class GameReport {
public:
    explicit GameReport(std::ostream& out) : out_(&out) {}

    // {"event":"menu","trackLevel","raceLevel","trackLevelActual","totalPlays","runners","totalDistance","frame"}
    void Menu(const GameManager& gm);
    // {"event":"race_start","race","frame"}
    void RaceStart(const GameManager& gm, int race);
    // {"event":"race_end","didWin","finishPosition","eliminated","placeLabel","trackLevel","raceLevel",
    //  "totalPlays","finishers":[{"name","finishPosition","player"}],"raceSeconds","frame"}
    // with the progress as saved after the end screen.
    void RaceEnd(const GameManager& gm, bool didWin);

private:
    std::ostream* out_;
};

}  // namespace game
