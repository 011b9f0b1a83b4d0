#!/usr/bin/env python3
"""Plays the game and runs the designer on a data folder of hostile track files, the way a
level designer's mistakes arrive: every hostile file is rejected with a line naming the file
and the field, the good track still plays, nothing crashes or hangs, and the designer refuses
each hostile file without touching it.
Usage: hostile_tracks.py GAME DESIGNER DATA_DIR WORK_DIR
"""
import copy
import json
import os
import shutil
import subprocess
import sys


def fail(message):
    print("hostile_tracks: " + message, file=sys.stderr)
    sys.exit(1)


def anchors(t, value):
    t["path"]["anchors"][1] = value


def zigzag(t):
    # Every anchor inside the world, the path far too long.
    t["path"]["anchors"] = [[0, 0]] + [[9000 * (i % 2), 400 * i] for i in range(1, 20)]


# (file name, change to the shipped first track, text that must name the field)
CASES = [
    ("mistyped_anchor.json", lambda t: anchors(t, [300000, 0]), "path.anchors[1]"),
    ("huge_anchor.json", lambda t: anchors(t, [44444444, 0]), "path.anchors[1]"),
    ("far_anchor.json", lambda t: anchors(t, [1e39, 0]), "path.anchors[1]"),
    ("long_path.json", zigzag, "path.anchors: the path would be longer"),
    ("wide_road.json", lambda t: t.setdefault("road", {}).update(halfWidth=1e30), "road.halfWidth"),
    ("negative_road.json", lambda t: t.setdefault("road", {}).update(halfWidth=-5), "road.halfWidth"),
    ("negative_thickness.json", lambda t: t.setdefault("road", {}).update(thickness=-1), "road.thickness"),
    ("negative_controls.json", lambda t: t["path"].update(autoControlLength=-1), "path.autoControlLength"),
    ("tiny_spacing.json", lambda t: t["path"].update(spacing=1e-45), "path.spacing"),
    ("crowd_from_far.json", lambda t: t["crowds"][0].update({"from": -1e8}), "crowds[0].from"),
    ("crowd_too_big.json", lambda t: t["crowds"][0].update({"from": -500, "to": 0, "spacing": 0.5, "rows": 6}),
     "crowds[0]: "),
    ("far_balloon.json", lambda t: t["balloons"].__setitem__(0, {"pos": [1e39, 0]}), "balloons[0].pos"),
    ("dolphin_count.json", lambda t: t["dolphins"][0].update(count=4294967297), "dolphins[0].count"),
    ("name_number.json", lambda t: t.update(name=5), ": name: expected a string"),
]


def run(args, timeout=120):
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        fail("hung: " + " ".join(args))


def main():
    if len(sys.argv) != 5:
        fail("usage: hostile_tracks.py GAME DESIGNER DATA_DIR WORK_DIR")
    game, designer, data, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    tracks = os.path.join(work, "data", "tracks")
    os.makedirs(tracks)
    shutil.copy(os.path.join(data, "tuning.json"), os.path.join(work, "data"))
    shutil.copytree(os.path.join(data, "strings"), os.path.join(work, "data", "strings"))
    good = os.path.join(data, "tracks", "01_sunny_lagoon.json")
    with open(good) as f:
        shipped = json.load(f)
    shutil.copy(good, os.path.join(tracks, "00_good.json"))
    for name, change, _ in CASES:
        t = copy.deepcopy(shipped)
        change(t)
        with open(os.path.join(tracks, name), "w") as f:
            json.dump(t, f)

    save = os.path.join(work, "save")
    p = run([game, "--headless", "--report", "--frames", "300", "--seed", "2", "--data-dir",
             os.path.join(work, "data"), "--save-dir", save])
    if p.returncode != 0:
        fail("the game stopped with %d:\n%s" % (p.returncode, p.stderr[-2000:]))
    if '"runners":16' not in p.stdout:
        fail("the good track did not come to its menu:\n" + p.stdout[:500])
    for name, _, field in CASES:
        lines = [l for l in p.stderr.splitlines() if "Track rejected: " in l and name in l]
        if len(lines) != 1 or field not in lines[0]:
            fail("%s: expected one rejection naming %r, got %r" % (name, field, lines))

    # With only hostile tracks the game says so and stops cleanly.
    os.remove(os.path.join(tracks, "00_good.json"))
    p = run([game, "--headless", "--frames", "10", "--data-dir", os.path.join(work, "data"), "--save-dir", save])
    if p.returncode != 1 or "no usable track" not in p.stderr:
        fail("a folder of hostile tracks gave %d:\n%s" % (p.returncode, p.stderr[-1000:]))

    for name, _, field in CASES:
        path = os.path.join(tracks, name)
        with open(path, "rb") as f:
            before = f.read()
        p = run([designer, "create-obstacles", path, "--seed", "1", "--data-dir", os.path.join(work, "data")])
        with open(path, "rb") as f:
            after = f.read()
        if p.returncode == 0 or field not in p.stderr or before != after:
            fail("designer on %s: exit %d, %r, file %s" % (name, p.returncode, p.stderr.strip(),
                                                          "kept" if before == after else "changed"))


if __name__ == "__main__":
    main()
