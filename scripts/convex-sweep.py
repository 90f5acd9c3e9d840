#!/usr/bin/env python3
"""Meshes regular polygons and reports status, repair line and time of each.

Usage: convex-sweep.py KIROM_BATCH [N ...] [--sizes S,S,...] [--jobs J]

Each polygon has N vertices on the unit circle (all sides "lin", code 1) and
the same size at every vertex. Without N the polygons of 3 to 20,000
vertices: every N up to 64, then about 40 per decade. Sizes default to
0.5, 0.05 and 0.005. Each case runs with -j 1 in a scratch folder with a
60 s limit; a line per case gives N, size, exit status, seconds, the
catalogue error or the ".. Mesh repair" line. A convex polygon never ends in
an error: the last line counts the cases that did.
"""
import argparse
import concurrent.futures
import math
import os
import re
import subprocess
import tempfile
import time


def polygon_text(n, size):
    lines = ["1", "0", str(n)]
    for i in range(n):
        a = 2 * math.pi * i / n
        lines.append("%.17g %.17g %.17g 1" % (math.cos(a), math.sin(a), size))
        if i > 0:
            lines.append("lin")
    lines.append("lin")
    return "\n".join(lines) + "\n"


def default_counts():
    counts = set(range(3, 65))
    n = 64.0 * 10 ** (1 / 40)
    while n < 20000:
        counts.add(int(round(n)))
        n *= 10 ** (1 / 40)
    counts.add(20000)
    return sorted(counts)


def run(batch, n, size, scratch):
    folder = os.path.join(scratch, "n%d-s%g" % (n, size))
    os.makedirs(folder)
    with open(os.path.join(folder, "c.dat"), "w") as f:
        f.write(polygon_text(n, size))
    with open(os.path.join(folder, "run.par"), "w") as f:
        f.write("Contour c.dat\nNoDraw\nOutput m.msh\n")
    start = time.monotonic()
    try:
        r = subprocess.run([batch, "-j", "1", "run.par"], cwd=folder, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, errors="replace", timeout=60)
        status, err = r.returncode, r.stderr
    except subprocess.TimeoutExpired:
        status, err = "timeout", ""
    seconds = time.monotonic() - start
    note = ""
    for line in err.splitlines():
        if re.search(r"Error:|Mesh repair|invalid", line):
            note = line.strip()
            break
    return n, size, status, seconds, note


def main():
    p = argparse.ArgumentParser()
    p.add_argument("batch")
    p.add_argument("counts", nargs="*", type=int)
    p.add_argument("--sizes", default="0.5,0.05,0.005")
    p.add_argument("--jobs", type=int, default=4)
    a = p.parse_args()
    batch = os.path.abspath(a.batch)
    counts = a.counts or default_counts()
    sizes = [float(s) for s in a.sizes.split(",")]
    errors = 0
    with tempfile.TemporaryDirectory() as scratch:
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            jobs = [pool.submit(run, batch, n, s, scratch) for n in counts for s in sizes]
            for job in jobs:
                n, size, status, seconds, note = job.result()
                if status not in (0, 3):
                    errors += 1
                print("%6d %-6g %-7s %7.2f s  %s" % (n, size, status, seconds, note), flush=True)
    print("%d of %d cases ended in an error" % (errors, len(counts) * len(sizes)))


if __name__ == "__main__":
    main()
