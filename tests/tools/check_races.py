#!/usr/bin/env python3
"""Checks the report lines of `splashdash --report --races N` read from stdin.

Every race ends; each end's progression follows its place (a top-three finish moves on to
the next race, after the fifth race of a track to the next track; anything else stays); the
play count rises by one per end screen; the save file agrees with the last end; and a race's
frame times, where the app timed them, come right after its end and are in order. With
--timed (a windowed game's report) every race has them.
Usage: check_races.py RACES SAVE_FILE [--timed]
"""
import json
import sys


def fail(message):
    print("check_races: " + message, file=sys.stderr)
    sys.exit(1)


def check_frames(events, timed):
    """A frames line follows its race's end line (every race's when timed), its figures rising
    from the median to the longest."""
    race = None
    for number, e in enumerate(events):
        if e.get("event") == "race_start":
            race = e.get("race")
        if e.get("event") == "race_end" and timed:
            following = events[number + 1] if number + 1 < len(events) else {}
            if following.get("event") != "frames":
                fail("race %s ended without its frames line" % race)
        if e.get("event") != "frames":
            continue
        if number == 0 or events[number - 1].get("event") != "race_end":
            fail("a frames line (race %s) does not follow a race's end" % e.get("race"))
        if e.get("race") != race:
            fail("the frames line of race %s follows the end of race %s" % (e.get("race"), race))
        figures = [e["medianMs"], e["p95Ms"], e["p99Ms"], e["longestMs"]]
        if e["frames"] < 1 or figures != sorted(figures) or figures[0] <= 0:
            fail("race %s: frame figures out of order: %s over %s frames" % (e.get("race"), figures, e["frames"]))
        if not 0 <= e["overTwiceMedian"] <= e["frames"] or len(e["longest"]) > e["overTwiceMedian"]:
            fail("race %s: %s frames over twice the median, %d listed" % (e.get("race"), e["overTwiceMedian"], len(e["longest"])))


def main():
    args = [a for a in sys.argv[1:] if a != "--timed"]
    timed = len(args) < len(sys.argv) - 1
    if len(args) != 2:
        fail("usage: check_races.py RACES SAVE_FILE [--timed]")
    races = int(args[0])
    events = []
    for number, line in enumerate(sys.stdin, 1):
        line = line.strip()
        if not line:
            continue
        try:
            events.append(json.loads(line))
        except json.JSONDecodeError:
            fail("line %d of stdout is not JSON: %r" % (number, line[:80]))
    menus = [e for e in events if e.get("event") == "menu"]
    ends = [e for e in events if e.get("event") == "race_end"]
    starts = [e for e in events if e.get("event") == "race_start"]
    if not menus:
        fail("no menu line")
    if len(ends) != races or len(starts) != races:
        fail("%d races asked, %d started and %d ended" % (races, len(starts), len(ends)))

    track, race, plays = menus[0]["trackLevel"], menus[0]["raceLevel"], menus[0]["totalPlays"]
    for i, end in enumerate(ends, 1):
        place = end["finishPosition"]
        won = (not end["eliminated"]) and 1 <= place <= 3
        if end["didWin"] != won:
            fail("race %d: didWin %s with place %s" % (i, end["didWin"], place))
        if won:
            race += 1
            if race > 5:
                race, track = 1, track + 1
        plays += 1
        got = (end["trackLevel"], end["raceLevel"], end["totalPlays"])
        if got != (track, race, plays):
            fail("race %d (place %s): progress %s, expected %s" % (i, place, got, (track, race, plays)))
        if not end["eliminated"] and not any(f["player"] and f["finishPosition"] == place for f in end["finishers"]):
            fail("race %d: the player's place %s is not among the finishers" % (i, place))

    check_frames(events, timed)

    with open(args[1]) as f:
        saved = json.load(f)
    last = ends[-1]
    want = {"TrackLevel": last["trackLevel"], "RaceLevel": last["raceLevel"], "TotalPlays": last["totalPlays"]}
    for key, value in want.items():
        # Levels are saved only when a race is won; before that the defaults hold.
        default = 1 if key != "TotalPlays" else 0
        if saved.get(key, default) != value:
            fail("save file has %s = %s, the last race ended with %s" % (key, saved.get(key), value))
    print("%d races checked: %s" % (races, ", ".join(str(e["placeLabel"]) for e in ends)))


if __name__ == "__main__":
    main()
