#!/usr/bin/env python3
"""Cuts the UI fonts down to the characters the web page can show: the Latin scripts (the
player's typed name) plus every character of the string tables, so a language added there
brings its letters along. The full faces weigh ~0.7 MB each; the page downloads these instead.
The game lays text out glyph by glyph from the advances alone (no kerning pairs, no ligatures),
so the layout tables go too.

usage: subset_fonts.py OUT_DIR STRINGS_DIR FONT.ttf...
"""
import pathlib
import subprocess
import sys

# Basic Latin, Latin-1, Latin Extended-A and -B, general punctuation, currency signs.
LATIN = "U+0020-007E,U+00A0-024F,U+2010-205E,U+20A0-20BF,U+2122,U+FFFD"


def main() -> int:
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    out_dir, strings_dir, fonts = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3:]
    chars = set()
    for table in sorted(strings_dir.glob("*.json")):
        chars |= {c for c in table.read_text(encoding="utf-8") if c.isprintable() and ord(c) > 0x7E}
    out_dir.mkdir(parents=True, exist_ok=True)
    text = out_dir / "table-characters.txt"
    text.write_text("".join(sorted(chars)), encoding="utf-8")
    for font in fonts:
        target = out_dir / pathlib.Path(font).name
        subprocess.run(["pyftsubset", font, f"--unicodes={LATIN}", f"--text-file={text}", f"--output-file={target}",
                        "--layout-features=", "--drop-tables+=GSUB,GPOS,GDEF,MATH", "--no-hinting",
                        "--desubroutinize", "--name-IDs=1,2"],
                       check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
