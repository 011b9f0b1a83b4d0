#!/usr/bin/env python3
"""Fails on an include that runs up the layers, naming the file, the line and the include.

usage: tests/tools/check_includes.py SRC_DIR

Each folder of src/ includes only itself and the folders below it (the README's table, which
the libraries' link order in src/CMakeLists.txt follows). The engine's modules are layered the
same way, in the order of ENGINE below: each may include those before it.
"""
import os
import re
import sys

# Game folders and what each may include besides itself ("platform" is the whole engine).
GAME = {
    "scene": {"game", "runners", "props", "track", "content", "platform"},
    "game": {"runners", "props", "track", "platform"},
    "runners": {"props", "track", "platform"},
    "props": {"track", "platform"},
    "track": {"platform"},
    "content": {"platform"},
}

# The engine's modules, lowest first.
ENGINE = ["core", "visual", "audio", "input", "ui", "physics", "routine", "tween", "anim", "path",
          "services", "render", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path_parts):
    """('platform', 'ui', ...) -> 'platform/ui'; ('track', ...) -> 'track'; None outside src/."""
    if not path_parts:
        return None
    if path_parts[0] == "platform":
        return "platform/" + path_parts[1] if len(path_parts) > 2 else None
    return path_parts[0] if path_parts[0] in GAME else None


def allowed(source, target):
    if source == target:
        return True
    if source.startswith("platform/"):
        if not target.startswith("platform/"):
            return False  # the engine never includes the game
        s, t = source.split("/")[1], target.split("/")[1]
        if s not in ENGINE or t not in ENGINE:
            return False
        return ENGINE.index(t) < ENGINE.index(s)
    if target.startswith("platform/"):
        return "platform" in GAME[source]
    return target in GAME[source]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    src = sys.argv[1]
    faults = []
    checked = 0
    for folder, _, files in sorted(os.walk(src)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel_parts = os.path.relpath(path, src).split(os.sep)
            source = layer_of(rel_parts)
            if source is None:
                faults.append(f"{path}: in no folder of the layer table (add it to tests/tools/check_includes.py)")
                continue
            if source.startswith("platform/") and source.split("/")[1] not in ENGINE:
                faults.append(f"{path}: the engine module {source} is not in the engine's order")
                continue
            checked += 1
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = layer_of(m.group(1).split("/"))
                    if target is None:
                        continue  # the folder's own headers by plain name, or outside src/
                    if not allowed(source, target):
                        faults.append(f"{path}:{number}: {source} includes {m.group(1)}, which lies above it")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) run up the layers (see the README's table)")
        return 1
    print(f"includes: {checked} files, none runs up the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
