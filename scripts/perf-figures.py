#!/usr/bin/env python3
"""The speed and memory figures of a phone-sized game, for builds side by side in one run.

usage: scripts/perf-figures.py [--rounds N] [--core K] LABEL=BUILD_DIR [LABEL=BUILD_DIR ...]

Each BUILD_DIR is a configured and built tree (Release for figures worth quoting). Rounds run the
builds interleaved, so a busy machine slows them alike; the table gives medians over the rounds:

  menu ms      windowed start (540x960, a first start: no save) until the menu is drawn
  rss MB       resident set of the windowed game 30 s into its autoplayed race (its own memory line)
  rss-drv MB   the same without the GL driver's mapped code (LLVM, Mesa's libraries)
  frame/phys   BM_RaceFrame over BM_PhysicsStep16DynamicRunners, on one pinned core
  540 / 1080   the windowed render bench's median frame at 540x960 and at 1080x1920, automatic scale

The windows open on a display of their own: the script runs itself under scripts/private-xvfb.sh,
which stops that Xvfb by its own id at the end.
"""
import argparse
import json
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def game(build):
    return os.path.join(build, "apps", "splashdash")


def run_until(cmd, env, want, timeout, after=None):
    """Runs cmd, reading its JSON lines until want(line) holds; then after(pid) if given; then stops it."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    found, result, buffered = None, None, b""
    deadline = time.monotonic() + timeout
    try:
        while found is None and time.monotonic() < deadline:
            ready, _, _ = select.select([proc.stdout], [], [], 1.0)
            if not ready:
                if proc.poll() is not None:
                    break
                continue
            chunk = os.read(proc.stdout.fileno(), 65536)
            if not chunk:
                break
            buffered += chunk
            *lines, buffered = buffered.split(b"\n")
            for line in lines:
                try:
                    event = json.loads(line)
                except ValueError:
                    continue
                if want(event):
                    found = event
                    break
        if found is not None and after:
            result = after(proc.pid)
    finally:
        proc.kill()
        proc.wait()
    return found, result


def fresh_save():
    return tempfile.mkdtemp(prefix="splashdash-figures-")


def startup_ms(build, env):
    save = fresh_save()
    try:
        event, _ = run_until([game(build), "--report", "--window", "540x960", "--save-dir", save], env,
                             lambda e: e.get("event") == "startup", 60)
    finally:
        shutil.rmtree(save, ignore_errors=True)
    return event["menuMs"] if event else None


def memory_mb(build, env):
    """The game's own memory line (platform::ProcessMemory, 30 s into the race): total, without the driver."""
    save = fresh_save()
    try:
        line, _ = run_until([game(build), "--report", "--autoplay", "--seed", "3", "--window", "540x960", "--save-dir", save],
                            env, lambda e: e.get("event") == "memory", 180)
    finally:
        shutil.rmtree(save, ignore_errors=True)
    return (line["residentMb"], line["residentMb"] - line["driverMb"]) if line else None


def frame_ratio(build, core):
    out = subprocess.run(["taskset", "-c", str(core), os.path.join(build, "bench", "splashdash-bench"),
                          "--benchmark_filter=^(BM_RaceFrame|BM_PhysicsStep16DynamicRunners)",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            medians[b["run_name"].split("/")[0]] = b["real_time"] * scale
    frame, phys = medians.get("BM_RaceFrame"), medians.get("BM_PhysicsStep16DynamicRunners")
    return (frame / phys, frame, phys) if frame and phys else None


def render_bench(build, env):
    save = fresh_save()
    try:
        proc = subprocess.run([game(build), "--autoplay", "--seed", "3", "--window", "540x960", "--bench-render", "240",
                               "--save-dir", save], env=env, capture_output=True, text=True, timeout=600)
    finally:
        shutil.rmtree(save, ignore_errors=True)
    sizes = {}
    for line in proc.stdout.splitlines():
        try:
            e = json.loads(line)
        except ValueError:
            continue
        if e.get("event") == "render_bench":
            sizes[e["height"]] = (e["medianMs"], e.get("renderScale", 1.0))
    return sizes


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--core", type=int, default=2, help="the core the CPU benchmark is pinned to")
    ap.add_argument("--skip", default="", help="comma list of figures to leave out: menu,rss,frame,render")
    ap.add_argument("builds", nargs="+", metavar="LABEL=BUILD_DIR")
    args = ap.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    skip = set(filter(None, args.skip.split(",")))
    for label, build in builds:
        if not os.access(game(build), os.X_OK):
            raise SystemExit(f"{label}: no game at {game(build)}")

    if "SPLASHDASH_PRIVATE_DISPLAY" not in os.environ:  # not yet on a display of its own
        xvfb = os.path.join(HERE, "private-xvfb.sh")
        os.execv(xvfb, [xvfb, sys.executable, os.path.abspath(__file__), *sys.argv[1:]])
    env = dict(os.environ)
    rows = {label: {"menu": [], "rss": [], "rssdrv": [], "ratio": [], "frame": [], "phys": [], "r540": [], "r1080": []}
            for label, _ in builds}
    for r in range(args.rounds):
        for label, build in builds:
            row = rows[label]
            if "menu" not in skip:
                row["menu"].append(startup_ms(build, env))
            if "rss" not in skip:
                rss = memory_mb(build, env)
                row["rss"].append(rss[0] if rss else None)
                row["rssdrv"].append(rss[1] if rss else None)
            if "frame" not in skip:
                ratio = frame_ratio(build, args.core)
                if ratio:
                    row["ratio"].append(ratio[0])
                    row["frame"].append(ratio[1])
                    row["phys"].append(ratio[2])
            if "render" not in skip:
                sizes = render_bench(build, env)
                row["r540"].append(sizes.get(960))
                row["r1080"].append(sizes.get(1920))
            print(f"round {r + 1} {label}: " + json.dumps({k: v[-1] for k, v in row.items() if v}), flush=True)

    def ms(pairs):
        pairs = [p for p in pairs if p]
        if not pairs:
            return "-"
        return f"{median([p[0] for p in pairs]):.1f} @{median([p[1] for p in pairs]):.2f}"

    print(f"\nload average {os.getloadavg()[0]:.1f}; medians of {args.rounds} rounds")
    print(f"{'build':12} {'menu ms':>8} {'rss MB':>7} {'rss-drv':>8} {'frame/phys':>18} {'540x960':>12} {'1080x1920':>12} {'1080/540':>8}")
    for label, _ in builds:
        row = rows[label]
        f = lambda v, fmt: (fmt % v) if v is not None else "-"
        r540 = median([p[0] for p in row["r540"] if p])
        r1080 = median([p[0] for p in row["r1080"] if p])
        frame = f"{f(median(row['ratio']), '%.3f')} ({f(median(row['frame']), '%.0f')}/{f(median(row['phys']), '%.0f')})"
        print(f"{label:12} {f(median(row['menu']), '%.0f'):>8} {f(median(row['rss']), '%.1f'):>7} {f(median(row['rssdrv']), '%.1f'):>8} "
              f"{frame:>18} {ms(row['r540']):>12} {ms(row['r1080']):>12} {f(r1080 / r540 if r540 and r1080 else None, '%.2f'):>8}")
    print("frame/phys per round: " + "; ".join(f"{label} " + ", ".join(f"{v:.3f}" for v in rows[label]["ratio"]) for label, _ in builds))


if __name__ == "__main__":
    sys.exit(main())
