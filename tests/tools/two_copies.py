#!/usr/bin/env python3
"""Two headless games on one save folder. While the first plays, a second copy refuses to start
with its message (exit 3) and the save ends with every race the first played; a second copy
started with --take-over gets the save handed across: the first stops at once, the second reads
what the first had saved, and the save ends with the races of both.
The second copy starts once the first has reported its menu (it holds the folder by then), so
nothing here waits on a clock; the timeouts only guard against a hang.
Usage: two_copies.py GAME WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys


def fail(message):
    print("two_copies: " + message, file=sys.stderr)
    sys.exit(1)


def events(lines, kind):
    return [json.loads(l) for l in lines if '"event":"%s"' % kind in l]


def total_plays(save_dir):
    with open(os.path.join(save_dir, "save.json")) as f:
        return json.load(f).get("TotalPlays", 0)


def start_owner(game, save_dir, races, until):
    """The first copy, read up to its first report line of kind `until`."""
    owner = subprocess.Popen([game, "--headless", "--autoplay", "--report", "--races", str(races), "--seed", "3",
                              "--save-dir", save_dir], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    seen = []
    for line in owner.stdout:
        seen.append(line)
        if '"event":"%s"' % until in line:
            return owner, seen
    fail("the first copy ended before its %s: %s" % (until, owner.stderr.read()[-1000:]))


def finish(process, seen):
    out, err = process.communicate(timeout=300)
    return seen + out.splitlines(), err


def main():
    if len(sys.argv) != 3:
        fail("usage: two_copies.py GAME WORK_DIR")
    game, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)

    # A second copy refuses.
    save = os.path.join(work, "refused")
    os.makedirs(save)
    owner, seen = start_owner(game, save, 3, "menu")
    second = subprocess.run([game, "--headless", "--autoplay", "--races", "1", "--save-dir", save],
                            capture_output=True, text=True, timeout=120)
    if second.returncode != 3 or "already open in another window" not in second.stderr:
        fail("the second copy gave %d: %s" % (second.returncode, second.stderr[-1000:]))
    lines, err = finish(owner, seen)
    played = len(events(lines, "race_end"))
    if owner.returncode != 0 or played != 3 or total_plays(save) != 3:
        fail("the owner ended with %d after %d races; the save holds %d" % (owner.returncode, played, total_plays(save)))

    # A second copy takes over.
    save = os.path.join(work, "taken")
    os.makedirs(save)
    owner, seen = start_owner(game, save, 50, "race_end")
    second = subprocess.run([game, "--headless", "--autoplay", "--report", "--races", "1", "--seed", "4",
                             "--take-over", "--save-dir", save], capture_output=True, text=True, timeout=300)
    lines, err = finish(owner, seen)
    played = len(events(lines, "race_end"))
    if owner.returncode != 0 or "carries on in another window" not in err or played >= 50:
        fail("the owner ended with %d after %d races: %s" % (owner.returncode, played, err[-1000:]))
    menus = events(second.stdout.splitlines(), "menu")
    if second.returncode != 0 or not menus or menus[0]["totalPlays"] != played:
        fail("the copy that took over gave %d, its menu %s, after the owner's %d races: %s" %
             (second.returncode, menus[:1], played, second.stderr[-1000:]))
    if total_plays(save) != played + 1:
        fail("the save holds %d plays, not %d" % (total_plays(save), played + 1))
    print("two_copies: refused while the owner played 3; taken over after the owner's %d, the save holds %d"
          % (played, total_plays(save)))


if __name__ == "__main__":
    main()
