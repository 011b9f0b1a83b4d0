#!/usr/bin/env python3
"""A save written by a newer version: keys this game does not know, of every JSON kind, come
through a race unchanged while the game's own keys move on.
Usage: newer_save.py GAME WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys

FUTURE = {
    "Records": [{"track": 1, "time": 71.25, "ghost": None}, {"track": 2, "laps": [30.5, 29.75]}],
    "Garage": {"skins": ["red", "blue"], "chosen": {"index": 3}, "owned": {}},
    "Nothing": None, "Empty": [], "Flag": True, "Ratio": 0.1, "Count": 18446744073709551615,
    "Motto": "Vite, vite ! \u00e9\u00e8 \U0001F30A",
}


def main():
    game, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    path = os.path.join(work, "save.json")
    with open(path, "w") as f:
        json.dump(dict(FUTURE, TrackLevel=1, RaceLevel=1, TotalPlays=4), f, ensure_ascii=False)
    p = subprocess.run([game, "--headless", "--autoplay", "--races", "1", "--seed", "3", "--save-dir", work],
                       capture_output=True, text=True, timeout=300)
    with open(path) as f:
        after = json.load(f)
    kept = {k: after.get(k, "(gone)") for k in FUTURE}
    if p.returncode != 0 or kept != FUTURE or after.get("TotalPlays") != 5 or "repaired" in p.stderr:
        print("newer_save: exit %d, kept %s, plays %s\n%s" % (p.returncode, kept, after.get("TotalPlays"),
                                                          p.stderr[-1000:]), file=sys.stderr)
        sys.exit(1)
    print("newer_save: %d keys of a newer version kept through a race" % len(FUTURE))


if __name__ == "__main__":
    main()
