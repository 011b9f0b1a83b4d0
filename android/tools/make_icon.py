#!/usr/bin/env python3
"""Draws the app icon (a splash rising from a wave under a sunny sky) as launcher PNGs.

Usage: make_icon.py RES_FOLDER    writes RES_FOLDER/mipmap-<density>/ic_launcher.png
Needs only Python's standard library.
"""
import math
import os
import struct
import sys
import zlib

DENSITIES = {"mdpi": 48, "hdpi": 72, "xhdpi": 96, "xxhdpi": 144, "xxxhdpi": 192}
SAMPLES = 4  # per axis, for smooth edges

SKY_TOP = (255, 196, 92)
SKY_LOW = (255, 128, 84)
SEA = (18, 132, 214)
SEA_DEEP = (10, 72, 160)
FOAM = (236, 250, 255)
SUN = (255, 236, 150)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def rounded_square(x, y, r):
    # Inside a square of side 1 centred at (0.5, 0.5) with corners of radius r.
    dx = max(abs(x - 0.5) - (0.5 - r), 0.0)
    dy = max(abs(y - 0.5) - (0.5 - r), 0.0)
    return dx * dx + dy * dy <= r * r and abs(x - 0.5) <= 0.5 and abs(y - 0.5) <= 0.5


def wave(x):
    return 0.62 + 0.035 * math.sin(x * math.tau * 1.5 + 0.6)


def droplet(x, y, cx, cy, r):
    # A drop: a circle with a point above it.
    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
        return True
    top = cy - 2.2 * r
    if top <= y <= cy:
        half = r * (y - top) / (cy - top)
        return abs(x - cx) <= half
    return False


def colour_at(x, y):
    """The icon's colour at (x, y) in [0, 1]^2, or None outside it."""
    margin = 0.04
    u, v = (x - margin) / (1 - 2 * margin), (y - margin) / (1 - 2 * margin)
    if not rounded_square(u, v, 0.2):
        return None
    return scene_colour(u, v)


def scene_colour(u, v):
    """The picture inside the icon's square at (u, v); it runs on past [0, 1] as sky and sea."""
    surface = wave(u)
    if v < surface:
        c = mix(SKY_TOP, SKY_LOW, v / surface)
        if (u - 0.72) ** 2 + (v - 0.24) ** 2 <= 0.11 ** 2:
            c = SUN
        # The splash: a crown of drops over the wave.
        for cx, cy, r in ((0.38, 0.40, 0.07), (0.22, 0.50, 0.045), (0.55, 0.49, 0.05)):
            if droplet(u, v, cx, cy, r):
                c = FOAM
        return c
    if v < surface + 0.03:
        return FOAM
    return mix(SEA, SEA_DEEP, (v - surface) / (1 - surface))


def render(size, colour=colour_at):
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            n = SAMPLES * SAMPLES
            if acc[3]:
                row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(255 * acc[3] / n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        print("usage: make_icon.py RES_FOLDER", file=sys.stderr)
        sys.exit(2)
    for density, size in DENSITIES.items():
        folder = os.path.join(sys.argv[1], "mipmap-" + density)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "ic_launcher.png"), "wb") as f:
            f.write(png(size, render(size)))


if __name__ == "__main__":
    main()
