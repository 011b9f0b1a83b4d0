#!/usr/bin/env python3
"""Checks a recording of the game's sound for clipping and clicks, and prints its figures.

The recording is a 16-bit WAV file (splashdash --headless --audio-capture FILE.wav), or the raw
stream SDL's disk audio driver writes (--raw RATE CHANNELS; 16-bit little-endian).

Clipped: a sample at full scale (+-32767 or -32768): the mixer's limiter must keep every one below.
Click: a jump from one sample to the next larger than 5 % of full scale that stands out from the
sound around it (over 6 times the typical step within 2 ms on both sides) and is not a sound's
attack (where the level over the next 10 ms rises to over twice that of the 10 ms before). A cut
mid-wave is such a jump; a bright or noisy sound's own steps are not, however large.

Usage: check_audio.py FILE.wav | check_audio.py --raw RATE CHANNELS FILE
Prints one JSON line of figures; exits 1 when a sample clipped or a click was found.
"""
import array
import json
import math
import sys
import wave

FULL_SCALE = 32767
STEP = 0.05 * FULL_SCALE
STANDS_OUT = 6.0


def read(args):
    if args and args[0] == "--raw":
        if len(args) != 4:
            raise SystemExit("usage: check_audio.py --raw RATE CHANNELS FILE")
        rate, channels, path = int(args[1]), int(args[2]), args[3]
        samples = array.array("h")
        with open(path, "rb") as f:
            data = f.read()
        samples.frombytes(data[: len(data) // 2 * 2])
    elif len(args) == 1:
        with wave.open(args[0], "rb") as w:
            if w.getsampwidth() != 2:
                raise SystemExit("check_audio: only 16-bit recordings")
            rate, channels = w.getframerate(), w.getnchannels()
            samples = array.array("h")
            samples.frombytes(w.readframes(w.getnframes()))
    else:
        raise SystemExit(__doc__)
    if sys.byteorder != "little":
        samples.byteswap()
    return rate, channels, samples


def rms(x, lo, hi):
    lo, hi = max(lo, 0), min(hi, len(x))
    if hi <= lo:
        return 0.0
    return math.sqrt(sum(v * v for v in x[lo:hi]) / (hi - lo))


def clicks_in(x, rate):
    """(clicks, large steps, largest step, largest click) of one channel."""
    near = max(2, int(0.002 * rate))
    level = int(0.010 * rate)
    clicks, large, largest, largest_click = [], 0, 0, 0
    prev = x[0] if x else 0
    for i in range(1, len(x)):
        v = x[i]
        d = v - prev if v > prev else prev - v
        prev = v
        if d > largest:
            largest = d
        if d <= STEP:
            continue
        large += 1
        around = [abs(x[j] - x[j - 1]) for j in range(max(1, i - near), i - 1)]
        around += [abs(x[j] - x[j - 1]) for j in range(i + 2, min(len(x), i + near))]
        typical = math.sqrt(sum(s * s for s in around) / len(around)) if around else 0.0
        if d <= STANDS_OUT * typical:
            continue
        if rms(x, i, i + level) > 2.0 * rms(x, i - level, i):
            continue  # a sound starting
        clicks.append(i)
        largest_click = max(largest_click, d)
    return clicks, large, largest, largest_click


def main():
    rate, channels, samples = read(sys.argv[1:])
    frames = len(samples) // channels
    peak = max((abs(s) for s in samples), default=0)
    clipped = sum(1 for s in samples if s >= FULL_SCALE or s <= -FULL_SCALE)
    total_large, largest, largest_click, click_times = 0, 0, 0, []
    for c in range(channels):
        found, large, big, big_click = clicks_in(samples[c::channels], rate)
        total_large += large
        largest = max(largest, big)
        largest_click = max(largest_click, big_click)
        click_times += [round(i / rate, 4) for i in found]
    figures = {
        "seconds": round(frames / rate, 2),
        "peak": round(peak / FULL_SCALE, 4),
        "peakDb": round(20 * math.log10(max(peak, 1) / FULL_SCALE), 2),
        "rmsDb": round(20 * math.log10(max(rms(samples, 0, len(samples)), 1) / FULL_SCALE), 2),
        "clipped": clipped,
        "largestStep": round(largest / FULL_SCALE, 4),
        "stepsOver5Percent": total_large,
        "clicks": len(click_times),
        "largestClick": round(largest_click / FULL_SCALE, 4),
        "clickTimes": sorted(click_times)[:20],
    }
    print(json.dumps(figures))
    if frames == 0:
        print("check_audio: the recording is empty", file=sys.stderr)
        return 1
    if clipped or click_times:
        print("check_audio: %d clipped samples, %d clicks" % (clipped, len(click_times)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
