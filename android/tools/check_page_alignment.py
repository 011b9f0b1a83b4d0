#!/usr/bin/env python3
"""Fails unless every loadable segment of an ELF file is aligned for 16 KB memory pages, which
phones with such pages (Android 15 on) need to load native code. Reads `readelf -lW`.
  check_page_alignment.py FILE..."""
import re
import subprocess
import sys

PAGE = 16384


def check(path):
    out = subprocess.run(["readelf", "-lW", path], check=True, capture_output=True, text=True).stdout
    # LOAD  Offset VirtAddr PhysAddr FileSiz MemSiz Flg Align (the flags may hold spaces: "R E")
    loads = [line.split() for line in out.splitlines() if line.split()[:1] == ["LOAD"]]
    if not loads:
        return "%s: no loadable segments" % path
    for fields in loads:
        offset, vaddr, align = int(fields[1], 16), int(fields[2], 16), int(fields[-1], 16)
        if align < PAGE or align % PAGE:
            return "%s: a LOAD segment is aligned to %d bytes, not %d" % (path, align, PAGE)
        if (vaddr - offset) % PAGE:
            return "%s: a LOAD segment's address and file offset differ by a part of a %d-byte page" % (path, PAGE)
    print("%s: %d loadable segments, aligned for %d KB pages" % (path, len(loads), PAGE // 1024))
    return None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    errors = [e for e in (check(p) for p in sys.argv[1:]) if e]
    if errors:
        sys.exit("\n".join(errors))


if __name__ == "__main__":
    main()
