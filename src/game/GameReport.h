#pragma once
// One JSON line per game event on a stream (stdout with --report): the menu opening, the GO
// step and the end screen. GameManager calls it when its `report` is set; nothing else writes
// to the stream. The app feeds it the frames' times, summed up in a line after each race's end.
#include <iosfwd>

#include "platform/core/FrameTimes.h"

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
    //  "totalPlays","finishers":[{"name","finishPosition","player"}],"raceSeconds","challenge","frame"}
    // with the progress as saved after the end screen.
    // Then, when frames were timed during the race:
    // {"event":"frames","race","frames","medianMs","p95Ms","p99Ms","longestMs","overTwiceMedian",
    //  "longest":[[raceSeconds,ms],...],"frame"} over the frames from GO to the finish, with the
    // longest few of those over twice the median (when the frame came, how long it took).
    void RaceEnd(const GameManager& gm, bool didWin);

    // One drawn frame's time in milliseconds, from the frame before (what the player sees),
    // kept while a race runs. Headless frames are not timed: they measure nothing a player meets.
    void FrameDone(float ms);

private:
    void WriteFrames();

    std::ostream* out_;
    platform::FrameTimes raceFrames_;
    bool racing_ = false;
    int race_ = 0;
    double raceStart_ = 0.0;
};

}  // namespace game
