#!/usr/bin/env python3
"""Writes a long runner script of a random user: walking and looking around, the two direction
keys, "Go" clicks and "Sync" changes, all in frame order.

The same seed gives the same script on every machine and every Python: the random numbers come
from a generator of its own (SplitMix64), not from the random module, whose algorithms may
change between versions. Escape, F1 and closing a window are left out: they would end the run
or write files.

usage: random_script.py [--seed N] [--frames N] > script
"""
import argparse
import sys

CAMERA_KEYS = ["Up", "Down", "Right", "Left", "PageUp", "PageDown", "Home", "End"]
DIRECTION_KEYS = ["Digit1", "Digit2"]  # digits 1 and 2 of the main row
MASK = (1 << 64) - 1


class SplitMix64:
    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def between(self, low, high):
        """A whole number from low to high, both included (the small bias of the modulo does
        not matter here)."""
        return low + self.next() % (high - low + 1)


def events(seed, frames):
    """(first frame, last frame, text) for each line, in no particular order."""
    random = SplitMix64(seed)
    frame = 1
    while frame < frames:
        roll = random.between(0, 99)
        if roll < 45:
            # Walking, turning or looking, one to three keys held for a while.
            last = min(frames - 1, frame + random.between(0, 40))
            keys = [CAMERA_KEYS[random.between(0, len(CAMERA_KEYS) - 1)]
                    for _ in range(random.between(1, 3))]
            yield frame, last, "keys " + ",".join(map(str, keys))
        elif roll < 60:
            # A run by hand, and later the other key, which brakes it.
            key = random.between(0, 1)
            yield frame, frame, "keys %s" % DIRECTION_KEYS[key]
            brake = min(frames - 1, frame + random.between(1, 900))
            yield brake, brake, "keys %s" % DIRECTION_KEYS[1 - key]
        elif roll < 85:
            yield frame, frame, "go %d" % random.between(1, 138)
        else:
            yield frame, frame, "sync %d" % random.between(0, 1)
        # Now a burst of actions, now a long ride left alone.
        frame += random.between(200, 4000) if random.between(0, 9) == 0 else random.between(1, 60)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--frames", type=int, default=100000)
    args = parser.parse_args()
    lines = sorted(events(args.seed, args.frames), key=lambda e: (e[0], e[1]))
    out = sys.stdout
    out.write("# random user, seed %d, %d frames\n" % (args.seed, args.frames))
    for first, last, text in lines:
        span = str(first) if first == last else "%d-%d" % (first, last)
        out.write("%s %s\n" % (span, text))


if __name__ == "__main__":
    main()
