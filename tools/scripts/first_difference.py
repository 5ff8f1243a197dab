#!/usr/bin/env python3
"""Compares the output of two runner runs byte for byte. When they differ, prints the first frame
whose line differs, both lines and the columns that differ, and exits with status 1.

usage: first_difference.py NAME_A FILE_A NAME_B FILE_B
"""
import sys

COLUMNS = ["frame", "ElevatorEnable", "ElevatorDirection", "Floor", "Current Location",
           "Distance to Travel", "Destination", "Rate", "car Y", "camera X", "camera Y",
           "camera Z"]


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    name_a, path_a, name_b, path_b = sys.argv[1:]
    with open(path_a, "rb") as a, open(path_b, "rb") as b:
        number = 0
        for line_a, line_b in zip(a, b):
            number += 1
            if line_a == line_b:
                continue
            fields_a = line_a.rstrip(b"\n").split(b"\t")
            fields_b = line_b.rstrip(b"\n").split(b"\t")
            print("first difference at frame %s (line %d):" % (fields_a[0].decode(errors="replace"), number))
            print("  %s: %r" % (name_a, line_a))
            print("  %s: %r" % (name_b, line_b))
            if fields_a == fields_b:
                print("  the values agree; the line endings differ")
            for i in range(max(len(fields_a), len(fields_b))):
                x = fields_a[i] if i < len(fields_a) else b"(none)"
                y = fields_b[i] if i < len(fields_b) else b"(none)"
                if x != y:
                    column = COLUMNS[i] if i < len(COLUMNS) else "column %d" % (i + 1)
                    print("  %s: %s %s, %s %s" % (column, name_a, x.decode(errors="replace"),
                                                 name_b, y.decode(errors="replace")))
            return 1
        rest_a, rest_b = a.read(1), b.read(1)
        if rest_a or rest_b:
            longer = name_a if rest_a else name_b
            print("first difference after line %d: only %s goes on" % (number, longer))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
