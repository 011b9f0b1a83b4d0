#!/usr/bin/env python3
"""Kills the game just before and just after each of its save writes and checks what a restart
finds: the progress before a race's end or after it, never a mix, and no leftover files.

A seeded bot run is replayed to the same point each time, so the progress states the game can
ever have written are those of the reference run: the start and each end screen's.
Usage: kill_saves.py GAME KILL_AT_RENAME_LIBRARY WORK_DIR
"""
import glob
import json
import os
import shutil
import subprocess
import sys

RACES, SEED = 2, "5"


def fail(message):
    print("kill_saves: " + message, file=sys.stderr)
    sys.exit(1)


def progress(save):
    """(TrackLevel, RaceLevel, TotalPlays) as the game reads them, None when missing."""
    if not os.path.exists(save):
        return (1, 1, 0)
    with open(save, "rb") as f:
        try:
            values = json.loads(f.read().decode("utf-8"))
        except (ValueError, UnicodeDecodeError):
            fail("%s is not a whole JSON file" % save)
    if not isinstance(values, dict):
        fail("%s is not an object" % save)
    return (values.get("TrackLevel", 1), values.get("RaceLevel", 1), values.get("TotalPlays", 0))


def run(game, save_dir, env, extra=()):
    args = [game, "--headless", "--autoplay", "--races", str(RACES), "--seed", SEED, "--report",
            "--save-dir", save_dir, *extra]
    return subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=300)


def main():
    if len(sys.argv) != 4:
        fail("usage: kill_saves.py GAME KILL_AT_RENAME_LIBRARY WORK_DIR")
    game, library, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    reference = run(game, os.path.join(work, "reference"), dict(os.environ))
    if reference.returncode != 0:
        fail("the reference run failed")
    ends = [json.loads(l) for l in reference.stdout.decode().splitlines() if '"race_end"' in l]
    if len(ends) != RACES:
        fail("the reference run ended %d races, not %d" % (len(ends), RACES))
    allowed = [(1, 1, 0)] + [(e["trackLevel"], e["raceLevel"], e["totalPlays"]) for e in ends]

    kills, seen = 0, set()
    for n in range(1, 200):
        finished = False
        for at in (-n, n):
            save_dir = os.path.join(work, "kill%+d" % at)
            env = dict(os.environ, LD_PRELOAD=library, SPLASHDASH_KILL_AT_RENAME=str(at))
            result = run(game, save_dir, env)
            if result.returncode == 0:
                finished = True
                break
            if result.returncode != -9:
                fail("the run killed at rename %d ended with %d" % (at, result.returncode))
            kills += 1
            state = progress(os.path.join(save_dir, "save.json"))
            if state not in allowed:
                fail("killed %s save write %d: progress %s is none of %s" %
                     ("before" if at < 0 else "after", abs(at), state, allowed))
            seen.add(state)
            # The restart reads the same progress and clears what the kill left.
            subprocess.run([game, "--headless", "--frames", "3", "--save-dir", save_dir],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=True)
            if progress(os.path.join(save_dir, "save.json")) != state:
                fail("the restart after a kill at %d changed the progress" % at)
            leftovers = glob.glob(os.path.join(save_dir, "save.json.tmp*"))
            if leftovers:
                fail("the restart after a kill at %d left %s" % (at, leftovers))
        if finished:
            break
    if allowed[-1] not in seen:
        fail("no kill landed after the last end screen's write (%d kills)" % kills)
    print("kill_saves: %d kills around %d writes, progress seen: %s" % (kills, n - 1, sorted(seen)))


if __name__ == "__main__":
    main()
