#!/usr/bin/env python3
"""Counts the instructions of journey frames, against a fill frame's.

On a shared machine a frame's time carries whatever else the machine did meanwhile, and the
99th percentile of a journey's frames is mostly that. An instruction count under callgrind is
the same from run to run: it counts the renderer's own work, rasteriser included (llvmpipe
drawing in the calling thread), though not what the memory system makes of it.

Takes the frame logs that `ascentor-bench --frame-log DIR` writes, draws every Nth frame of
each journey as a frame of its own (`ascentor-bench frames`), in chunks side by side, and
prints per journey the median, 90th and 99th percentile and maximum of the frames' counts over
the fill frame's, the slowest frames with their poses (for `ascentor-bench compare`), and

  RESULT instructions journey=<name> scale=1 frames=<n> median_ratio= p90_ratio= p99_ratio= max_ratio=
  RESULT journey_instructions=<name> p99_ratio= max_ratio=

at the benchmark's view size (the scale 1 logs; the poses are the same at every scale).

Usage: journey_instructions.py BENCH LOG_DIR [--every N] [--jobs N] [--keep DIR]

Every fourth frame by default: the slowest frames come in runs of a few, and every fourth
finds them all while the count takes a quarter of counting every frame.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile



def find_with_display():
    """tests/with_display.sh of the source tree: the script runs from there or from a build
    folder's bin/ inside it."""
    here = os.path.dirname(os.path.abspath(__file__))
    folder = here
    while True:
        candidate = os.path.join(folder, "tests", "with_display.sh")
        if os.path.isfile(candidate):
            return candidate
        parent = os.path.dirname(folder)
        if parent == folder:
            sys.exit("journey_instructions.py: no tests/with_display.sh in " + here +
                     " or a folder above it")
        folder = parent


def read_poses(path, every):
    """Every `every`th frame's pose of a frame log: x y z yaw pitch carY."""
    poses = []
    with open(path) as f:
        rows = [line.split() for line in f if line.strip() and not line.startswith("#")]
    for row in rows[::every]:
        poses.append(" ".join(row[2:8]))
    return poses


def dump_totals(folder):
    """The instruction totals of callgrind's dumps in `folder`, in the order they were made."""
    parts = []
    for path in glob.glob(os.path.join(folder, "callgrind.out*")):
        part = total = None
        with open(path) as f:
            for line in f:
                if line.startswith("part:"):
                    part = int(line.split()[1])
                elif line.startswith("totals:"):
                    total = int(line.split()[1])
        if part is not None and total is not None:
            parts.append((part, total))
    return [total for _, total in sorted(parts)]


def start_chunk(bench, poses, folder):
    """Runs one chunk of poses under callgrind: one dump after each counted frame."""
    with open(os.path.join(folder, "poses.txt"), "w") as f:
        f.write("\n".join(poses) + "\n")
    env = dict(os.environ, LP_NUM_THREADS="0")
    # Each chunk on an X server of its own, whose display Xvfb picks itself (with_display.sh), so
    # that chunks started at once never share one.
    command = [
        "bash", find_with_display(),
        "valgrind", "--tool=callgrind", "--smc-check=all-non-file",
        "--callgrind-out-file=" + os.path.join(folder, "callgrind.out"),
        "--toggle-collect=CountedFillFrame*", "--toggle-collect=CountedPoseFrame*",
        "--dump-after=EndOfCountedFrame*",
        bench, "frames", os.path.join(folder, "poses.txt"),
    ]
    log = open(os.path.join(folder, "log.txt"), "w")
    return subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)


def quantile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * q))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bench", help="the ascentor-bench program")
    parser.add_argument("log_dir", help="a folder that --frame-log wrote")
    parser.add_argument("--every", type=int, default=4, help="count every Nth frame (4)")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    parser.add_argument("--keep", help="leave callgrind's files in this folder")
    args = parser.parse_args()

    logs = sorted(glob.glob(os.path.join(args.log_dir, "*_scale1.txt")))
    if not logs:
        sys.exit("journey_instructions.py: no *_scale1.txt in %s" % args.log_dir)
    work = args.keep or tempfile.mkdtemp(prefix="journey-instructions-")
    journeys = []
    for path in logs:
        name = os.path.basename(path)[: -len("_scale1.txt")]
        journeys.append((name, read_poses(path, args.every)))

    # Each journey cut into chunks, all chunks run side by side.
    runs = []
    for name, poses in journeys:
        chunks = max(1, min(args.jobs // len(journeys) or 1, len(poses)))
        for c in range(chunks):
            part = poses[c::chunks]
            if not part:
                continue
            folder = os.path.join(work, "%s-%d" % (name, c))
            os.makedirs(folder, exist_ok=True)
            runs.append((name, c, part, folder))
    pending = list(runs)
    active = []
    while pending or active:
        while pending and len(active) < args.jobs:
            name, c, part, folder = pending.pop(0)
            active.append((start_chunk(args.bench, part, folder), (name, c, part, folder)))
        process, run = active.pop(0)
        if process.wait() != 0:
            folder = run[3]
            sys.exit("journey_instructions.py: the count failed; see %s" % os.path.join(folder, "log.txt"))

    status = 0
    for name, poses in journeys:
        fills, frames = [], []
        for run_name, c, part, folder in runs:
            if run_name != name:
                continue
            totals = dump_totals(folder)
            # The fill frame's, each pose's, and the empty one made at the exit.
            totals = totals[: len(part) + 1]
            if len(totals) != len(part) + 1:
                print("%s chunk %d: %d dumps for %d poses" % (name, c, len(totals), len(part)))
                status = 1
                continue
            fills.append(totals[0])
            frames.extend((total, pose) for total, pose in zip(totals[1:], part))
        if not frames:
            continue
        fill = sorted(fills)[len(fills) // 2]
        ratios = [total / fill for total, _ in frames]
        print("%-16s frames %5d  fill %.1fM  median %.3f  p90 %.3f  p99 %.3f  max %.3f" % (
            name, len(ratios), fill / 1e6, quantile(ratios, 0.5), quantile(ratios, 0.9),
            quantile(ratios, 0.99), max(ratios)))
        for total, pose in sorted(frames, reverse=True)[:5]:
            print("    %.3f  %s" % (total / fill, pose))
        print("RESULT instructions journey=%s scale=1 frames=%d median_ratio=%.3f "
              "p90_ratio=%.3f p99_ratio=%.3f max_ratio=%.3f" % (
                  name, len(ratios), quantile(ratios, 0.5), quantile(ratios, 0.9),
                  quantile(ratios, 0.99), max(ratios)))
        print("RESULT journey_instructions=%s p99_ratio=%.3f max_ratio=%.3f" % (
            name, quantile(ratios, 0.99), max(ratios)))
    return status


if __name__ == "__main__":
    sys.exit(main())
