#!/usr/bin/env python3
"""Makes the web release: a static folder any HTTPS host serves as it is.

  make_release.py PAGE_DIR ICON_DIR OUT_DIR --version-file FILE --strings DIR [--label TEXT]

PAGE_DIR holds the built page (splashdash.html, .js, .wasm, .data), ICON_DIR the icons
(make_icons.py). OUT_DIR gets index.html, sw.js and manifest.webmanifest under names that stay,
every other file under a name carrying its content's hash (the page and the manifest name
them), release.json listing them all, and beside each file its .gz and, where Debian's brotli is
installed, its .br (only where they come out smaller). OUT_DIR must be empty, missing or a
release made here before: its old files are replaced, nothing else is touched. --label puts a
line into the game's script (two builds of the same code then make two releases).
"""
import argparse
import gzip
import hashlib
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
# The page's own texts, shown before the game runs; every string table has them.
PAGE_TEXT_KEYS = ("PageLoading", "PageUpdating", "PageTurnUpright", "PageStartFailed", "PageNoWebGL2")
THEME_COLOUR = "#0a5a8c"
# The built page's files and the names the game asks for them by.
GAME_FILES = ("splashdash.js", "splashdash.wasm", "splashdash.data")
ICONS = (("icon-192.png", "192x192", "any"), ("icon-512.png", "512x512", "any"),
         ("icon-maskable-512.png", "512x512", "maskable"))
HASH_LENGTH = 12
MARKER = "release.json"


class ReleaseError(Exception):
    pass


def read_version(path):
    values = {}
    for line in pathlib.Path(path).read_text().splitlines():
        line = line.strip()
        if line and not line.startswith("#") and "=" in line:
            key, value = line.split("=", 1)
            values[key.strip()] = value.strip()
    code, name = values.get("versionCode", ""), values.get("versionName", "")
    if not code.isdigit() or not re.fullmatch(r"[0-9A-Za-z.+-]{1,32}", name):
        raise ReleaseError("%s needs versionCode (a whole number) and versionName (like 1.0.2), got %r and %r"
                           % (path, code, name))
    return int(code), name


def read_page_texts(strings_dir):
    tables = {}
    for path in sorted(pathlib.Path(strings_dir).glob("*.json")):
        table = json.loads(path.read_text(encoding="utf-8"))
        missing = [key for key in PAGE_TEXT_KEYS if not isinstance(table.get(key), str)]
        if missing:
            raise ReleaseError("%s has no %s" % (path, ", ".join(missing)))
        tables[path.stem] = {key: table[key] for key in PAGE_TEXT_KEYS}
    if "en" not in tables:
        raise ReleaseError("no en.json in " + str(strings_dir))
    return tables


def hashed_name(name, data):
    stem, dot, ext = name.partition(".")
    return "%s.%s.%s" % (stem, hashlib.sha256(data).hexdigest()[:HASH_LENGTH], ext)


def script_json(value):
    # JSON inside a <script>: no "</" can close the element early.
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).replace("</", "<\\/")


def build_index(shell, release, script_name, boot):
    """The built page with the release's head links and, in place of its script tag, the
    release's description and the start-up code that loads the game's script."""
    tag = re.search(r'<script async type="text/javascript" src="splashdash\.js"></script>', shell)
    if not tag:
        raise ReleaseError("the built page does not load splashdash.js as expected")
    icon = release["icons"]["icon-192.png"]
    head = ('<link rel="manifest" href="manifest.webmanifest">\n<link rel="icon" type="image/png" href="%s">\n'
            '<link rel="apple-touch-icon" href="%s">\n</head>' % (icon, icon))
    if shell.count("</head>") != 1:
        raise ReleaseError("the built page has no single </head>")
    described = dict(release, script=script_name)
    start = "<script>\nwindow.splashdashRelease = %s;\n%s</script>" % (script_json(described), boot)
    return shell[:tag.start()].replace("</head>", head) + start + shell[tag.end():]


def build_manifest(release):
    icons = [{"src": release["icons"][name], "sizes": sizes, "type": "image/png", "purpose": purpose}
             for name, sizes, purpose in ICONS]
    return {
        "id": "./",
        "name": "Splashdash",
        "short_name": "Splashdash",
        "description": "Race fifteen runners along a road over the sea, steered with one finger.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "theme_color": THEME_COLOUR,
        "background_color": THEME_COLOUR,
        "icons": icons,
    }


def compress(path):
    """Writes PATH.gz, and PATH.br where brotli is installed, each only if smaller."""
    data = path.read_bytes()
    variants = []
    packed = gzip.compress(data, 9, mtime=0)
    if len(packed) < len(data):
        path.with_name(path.name + ".gz").write_bytes(packed)
        variants.append(".gz")
    brotli = shutil.which("brotli")
    if brotli:
        out = path.with_name(path.name + ".br")
        subprocess.run([brotli, "-q", "11", "-f", "-o", str(out), str(path)], check=True)
        if out.stat().st_size < len(data):
            variants.append(".br")
        else:
            out.unlink()
    return variants


def replace_folder(made, out):
    """Moves the finished release into OUT, replacing only a release made here before."""
    if out.exists():
        if not out.is_dir():
            raise ReleaseError("%s is not a folder" % out)
        entries = list(out.iterdir())
        if entries and not (out / MARKER).is_file():
            raise ReleaseError("%s holds other files and no %s: not replacing it" % (out, MARKER))
        old = set(json.loads((out / MARKER).read_text()).get("served", [])) if entries else set()
        old.add(MARKER)
        strays = [e.name for e in entries if e.name not in old]
        if strays:
            raise ReleaseError("%s holds files that are not of a release (%s): not replacing it"
                               % (out, ", ".join(sorted(strays)[:5])))
        for entry in entries:
            entry.unlink()
    else:
        out.mkdir()
    # The page's entry and its worker go in last, once the files they name are there.
    for entry in sorted(made.iterdir(), key=lambda e: e.name in ("index.html", "sw.js")):
        os.replace(entry, out / entry.name)


def make_release(page_dir, icon_dir, out, version_file, strings_dir, label=None):
    code, name = read_version(version_file)
    texts = read_page_texts(strings_dir)
    files = {}       # served name -> bytes
    names = {}       # the name the page asks for -> served name
    for game_file in GAME_FILES:
        data = (page_dir / game_file).read_bytes()
        if game_file == "splashdash.js" and label:
            data += ("\n// %s\n" % label.replace("\n", " ")).encode()
        names[game_file] = hashed_name(game_file, data)
        files[names[game_file]] = data
    icons = {}
    for icon, _, _ in ICONS:
        data = (icon_dir / icon).read_bytes()
        icons[icon] = hashed_name(icon, data)
        files[icons[icon]] = data
    shell = (page_dir / "splashdash.html").read_text(encoding="utf-8")
    boot = (HERE / "boot.js").read_text(encoding="utf-8")
    worker_code = (HERE / "sw.js").read_bytes()
    # Everything the release is made of, the files named in index.html, sw.js and the manifest
    # too: a release that differs anywhere gets a cache of its own.
    made_of = hashlib.sha256()
    manifest = json.dumps(build_manifest({"icons": icons}), indent=2) + "\n"
    for part in sorted(files) + [shell, boot, manifest, json.dumps(texts, sort_keys=True), "%d %s" % (code, name)]:
        made_of.update(part.encode() + b"\0")
    made_of.update(worker_code)
    release_id = made_of.hexdigest()[:HASH_LENGTH]
    release = {"version": name, "versionCode": code, "id": release_id,
               "files": {k: v for k, v in names.items() if k != "splashdash.js"}, "icons": icons, "texts": texts}
    files["index.html"] = build_index(shell, release, names["splashdash.js"], boot).encode()
    files["manifest.webmanifest"] = manifest.encode()
    # The worker's list: every file it keeps, with the digest it checks each against.
    cached = {n: hashlib.sha256(d).hexdigest() for n, d in sorted(files.items())}
    worker = {"version": name, "versionCode": code, "id": release_id, "files": cached}
    files["sw.js"] = ("self.splashdashRelease = %s;\n" % script_json(worker)).encode() + worker_code

    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix=".release-", dir=out.parent) as tmp:
        made = pathlib.Path(tmp)
        served = []
        for file_name, data in sorted(files.items()):
            (made / file_name).write_bytes(data)
            served.append(file_name)
            served += [file_name + v for v in compress(made / file_name)]
        listing = {"versionName": name, "versionCode": code, "id": release_id,
                   "files": {n: {"sha256": cached.get(n) or hashlib.sha256(d).hexdigest(), "bytes": len(d)}
                             for n, d in sorted(files.items())},
                   "served": sorted(served)}
        (made / MARKER).write_text(json.dumps(listing, indent=2) + "\n")
        replace_folder(made, out)
    return listing


def main():
    parser = argparse.ArgumentParser(description="Make Splashdash's web release folder")
    parser.add_argument("page_dir", type=pathlib.Path)
    parser.add_argument("icon_dir", type=pathlib.Path)
    parser.add_argument("out_dir", type=pathlib.Path)
    parser.add_argument("--version-file", type=pathlib.Path, required=True)
    parser.add_argument("--strings", type=pathlib.Path, required=True)
    parser.add_argument("--label")
    a = parser.parse_args()
    try:
        listing = make_release(a.page_dir, a.icon_dir, a.out_dir.resolve(), a.version_file, a.strings, a.label)
    except (ReleaseError, OSError, ValueError) as e:
        print("make_release: %s" % e, file=sys.stderr)
        return 1
    total = sum(f["bytes"] for f in listing["files"].values())
    print("web release %s (%s): %d files, %.1f MB, in %s" % (listing["versionName"], listing["id"], len(listing["files"]),
                                                            total / 1e6, a.out_dir), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
