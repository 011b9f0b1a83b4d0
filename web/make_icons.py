#!/usr/bin/env python3
"""Draws the web app's icons with the Android launcher icon's own drawing (make_icon.py):
icon-192.png and icon-512.png as the launcher shows it (rounded, clear corners), and
icon-maskable-512.png, the picture over the whole square with its middle kept inside the
central circle a launcher's mask may cut to (80 % of the side).

usage: make_icons.py OUT_DIR
"""
import os
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "android" / "tools"))
import make_icon  # noqa: E402  (the path above first)

# Whatever a mask keeps lies within this share of the side, centred.
MASKABLE_SAFE = 0.8


def maskable_colour(x, y):
    # Across, the wave runs on; up and down, the sky's and the sea's last colours do.
    u, v = 0.5 + (x - 0.5) / MASKABLE_SAFE, 0.5 + (y - 0.5) / MASKABLE_SAFE
    return make_icon.scene_colour(u, min(max(v, 0.0), 1.0))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size, colour in (("icon-192.png", 192, make_icon.colour_at), ("icon-512.png", 512, make_icon.colour_at),
                               ("icon-maskable-512.png", 512, maskable_colour)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(make_icon.png(size, make_icon.render(size, colour)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
