#!/usr/bin/env python3
"""Data files that would hang the game or the designer, or take all memory: a FIFO, 50 MB of
'[', a link to /dev/zero, '[' nested past the bound, a parse error, as tuning.json, a string
table and a track. Each run ends with a line naming the file (the parse error with its line and
column); the game plays on the good files, the designer refuses a bad track and leaves it as it
was. The designer writes through a new temporary file, never through a link planted at its old
temporary name, and a full disk is said to be one. The timeouts only guard against a hang.
Usage: hostile_data.py GAME DESIGNER FULL_DISK_LIBRARY DATA_DIR WORK_DIR
"""
import os
import shutil
import subprocess
import sys
import time


def fail(message):
    print("hostile_data: " + message, file=sys.stderr)
    sys.exit(1)


def fifo(path):
    os.mkfifo(path)


def zero(path):
    os.symlink("/dev/zero", path)


def oversize(path):
    with open(path, "w") as f:
        f.write("[" * (50 << 20))


def deep(path):
    with open(path, "w") as f:
        f.write("[" * 200000)


def broken(path):
    with open(path, "w") as f:
        f.write('{\n  "name": "x",\n  "path": [1, 2 x]\n}\n')


# (what, make, text the message must hold besides the file's name)
CASES = [("fifo", fifo, "not a regular file"), ("dev-zero", zero, "not a regular file"),
         ("50 MB of [", oversize, "larger than"), ("deep", deep, "nested deeper than"),
         ("parse error", broken, "line 3, column")]
FILES = ["tuning.json", os.path.join("strings", "en.json"), os.path.join("tracks", "02_hostile.json")]


def run(args, env=None, timeout=60):
    start = time.monotonic()
    try:
        p = subprocess.run(args, capture_output=True, text=True, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        fail("hung: " + " ".join(args))
    return p, time.monotonic() - start


def fresh_data(data, work):
    copy = os.path.join(work, "data")
    shutil.rmtree(copy, ignore_errors=True)
    os.makedirs(os.path.join(copy, "tracks"))
    shutil.copy(os.path.join(data, "tuning.json"), copy)
    shutil.copytree(os.path.join(data, "strings"), os.path.join(copy, "strings"))
    shutil.copy(os.path.join(data, "tracks", "01_sunny_lagoon.json"), os.path.join(copy, "tracks", "01_good.json"))
    return copy


def main():
    if len(sys.argv) != 6:
        fail("usage: hostile_data.py GAME DESIGNER FULL_DISK_LIBRARY DATA_DIR WORK_DIR")
    game, designer, full_disk, data, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    slowest = 0.0
    for what, make, said in CASES:
        for name in FILES:
            copy = fresh_data(data, work)
            path = os.path.join(copy, name)
            os.remove(path) if os.path.exists(path) else None
            make(path)
            save = os.path.join(work, "save")
            p, took = run([game, "--headless", "--frames", "30", "--seed", "1", "--data-dir", copy, "--save-dir", save])
            lines = [l for l in p.stderr.splitlines() if path in l and said in l]
            if p.returncode != 0 or not lines:
                fail("game, %s as %s: exit %d, no line naming %s with %r:\n%s" %
                     (what, name, p.returncode, path, said, p.stderr[-1500:]))
            slowest = max(slowest, took)
            if name.startswith("strings"):
                continue  # the designer reads no string table
            track = os.path.join(copy, "tracks", "01_good.json") if not name.startswith("tracks") else path
            p, took = run([designer, "create-obstacles", track, "--seed", "1", "--data-dir", copy])
            expect_ok = not name.startswith("tracks")
            if (p.returncode == 0) != expect_ok or path not in p.stderr:
                fail("designer, %s as %s: exit %d:\n%s" % (what, name, p.returncode, p.stderr[-1500:]))
            slowest = max(slowest, took)

    # The designer's write: a link planted at the temporary name it once used is not followed.
    copy = fresh_data(data, work)
    track = os.path.join(copy, "tracks", "01_good.json")
    victim = os.path.join(work, "victim.txt")
    with open(victim, "w") as f:
        f.write("keep me")
    os.symlink(victim, track + ".tmp")
    p, _ = run([designer, "create-obstacles", track, "--seed", "2"])
    with open(victim) as f:
        kept = f.read()
    if p.returncode != 0 or kept != "keep me" or os.path.islink(track) or not os.path.islink(track + ".tmp"):
        fail("designer with a planted link: exit %d, victim %r, track a link: %s" %
             (p.returncode, kept, os.path.islink(track)))

    # A full disk is said to be one, and the track stays as it was.
    with open(track, "rb") as f:
        before = f.read()
    p, _ = run([designer, "clear-obstacles", track], env=dict(os.environ, LD_PRELOAD=full_disk))
    with open(track, "rb") as f:
        after = f.read()
    leftovers = [n for n in os.listdir(os.path.dirname(track)) if ".tmp." in n]
    if p.returncode == 0 or "the disk is full" not in p.stderr or before != after or leftovers:
        fail("designer on a full disk: exit %d, %r, track %s, leftovers %s" %
             (p.returncode, p.stderr.strip(), "kept" if before == after else "changed", leftovers))
    print("hostile_data: %d cases, each ended with its file named; slowest run %.2f s" %
          (len(CASES) * (len(FILES) * 2 - 1), slowest))


if __name__ == "__main__":
    main()
