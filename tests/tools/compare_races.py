#!/usr/bin/env python3
"""Compares two `splashdash --report` outputs of the same seeded races from different machines.

Races are chaotic: a last-bit difference in a sum (another CPU, another libm) grows into other
places within a race, so who finishes where is floating-point detail. What must agree is all that
comes before the first race is run (the menu and its start), the shape of the report (the same
events in the same order, each with the same fields of the same types) and the roster size.
Numbers that are not integers agree within a small relative tolerance.
Usage: compare_races.py EXPECTED_REPORT OTHER_REPORT
"""
import json
import math
import sys

TOLERANCE = 1e-5
# Lines that measure the machine (its clock, its memory, its frame times) rather than the game, left
# out of the comparison.
WALL_CLOCK_EVENTS = {"startup", "memory", "frames"}


def fail(message):
    print("compare_races: " + message, file=sys.stderr)
    sys.exit(1)


def read(path):
    with open(path) as f:
        lines = [line for line in f if line.strip()]
    try:
        entries = [json.loads(line) for line in lines]
    except json.JSONDecodeError as e:
        fail("%s is not one JSON object a line: %s" % (path, e))
    return [e for e in entries if e.get("event") not in WALL_CLOCK_EVENTS]


def kind(value):
    # An integral float and an int are one kind: JSON writers may drop a ".0".
    if isinstance(value, bool):
        return "bool"
    if isinstance(value, (int, float)):
        return "number"
    return type(value).__name__


def shape(value):
    if isinstance(value, dict):
        return {k: shape(v) for k, v in value.items()}
    if isinstance(value, list):
        return [shape(value[0])] if value else []
    return kind(value)


def same(a, b):
    if isinstance(a, float) or isinstance(b, float):
        if isinstance(a, bool) or isinstance(b, bool) or not isinstance(b, (int, float)):
            return False
        return math.isclose(a, b, rel_tol=TOLERANCE, abs_tol=TOLERANCE)
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b and type(a) is type(b)


def main():
    if len(sys.argv) != 3:
        fail("usage: compare_races.py EXPECTED_REPORT OTHER_REPORT")
    want, got = read(sys.argv[1]), read(sys.argv[2])
    events = [e.get("event") for e in want]
    if events != [e.get("event") for e in got]:
        fail("the events differ: %s against %s" % (events, [e.get("event") for e in got]))
    for number, (a, b) in enumerate(zip(want, got), 1):
        if shape(a).keys() != shape(b).keys():
            fail("line %d (%s) has fields %s against %s" % (number, a["event"], list(a), list(b)))
        for key in a:
            # Empty lists say nothing of their items' shape.
            if a[key] != [] and b[key] != [] and shape(a[key]) != shape(b[key]):
                fail("line %d (%s): field %s is %s against %s" % (number, a["event"], key, shape(a[key]), shape(b[key])))
        if a["event"] == "menu" and a.get("runners") != b.get("runners"):
            fail("line %d: %s runners against %s" % (number, a.get("runners"), b.get("runners")))
    # Everything up to the end of the first race was decided before any race was run.
    first_end = events.index("race_end") if "race_end" in events else len(events)
    for number in range(first_end):
        if not same(want[number], got[number]):
            fail("line %d differs before any race ended:\n  %s\n  %s" % (number + 1, want[number], got[number]))
    print("reports agree: %d lines, %d before the first race ended" % (len(want), first_end))


if __name__ == "__main__":
    main()
