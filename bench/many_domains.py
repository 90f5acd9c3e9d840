#!/usr/bin/python3
"""Many domains: polycrystals and grids of squares, per stage, at two thread
counts, beside single domains of the same element count.

Usage: bench/many_domains.py KIROM_BENCH [--threads 1,8] [--grains 100,1000,10000]
                             [--grids 100,300] [--keep DIR]

KIROM_BENCH is the build's kirom_bench. Cases: the unit square cut into the
Voronoi cells of N random grains (scripts/polycrystal.py, sides shorter than
a tenth of a grain's width merged away) at one size, 0.1 / sqrt(N), about 100
elements a grain; an n x n grid of unit squares, one random size in 0.15 -
0.4 per vertex; and for each, two single unit squares of the same element
count: one size everywhere (whose halves mirror, and which settles in two
smoothing sweeps) and four sizes apart by up to 1.6 (which does neither).
Each case is meshed by kirom_bench --stages at every thread count; the rows
are kirom_bench's (elements, seconds, elements per second, peak memory, then
the seconds of each stage), and after each case the ratio of its elements per
second to those of the two single squares at one thread.
"""
import argparse
import math
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import polycrystal  # noqa: E402


def grid_text(n, seed=5):
    rng = random.Random(seed)
    size = {(i, j): rng.uniform(0.15, 0.4) for i in range(n + 1) for j in range(n + 1)}
    lines = [str(n * n), "0"]
    for i in range(n):
        for j in range(n):
            corners = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]
            lines.append("4")
            for k, (x, y) in enumerate(corners):
                lines.append(f"{x} {y} {size[(x, y)]!r} 0")
                if k:
                    lines.append("lin")
            lines.append("lin")
    return "\n".join(lines) + "\n"


def square_text(sizes):
    corners = [(0, 0), (1, 0), (1, 1), (0, 1)]
    lines = ["1", "0", "4"]
    for k, ((x, y), h) in enumerate(zip(corners, sizes)):
        lines.append(f"{x} {y} {h!r} 0")
        if k:
            lines.append("lin")
    lines.append("lin")
    return "\n".join(lines) + "\n"


def run(bench, path, threads):
    out = subprocess.run([bench, "-j", str(threads), "--stages", "--contour", path],
                         capture_output=True, text=True)
    if out.returncode != 0:
        print(out.stdout + out.stderr)
        return None, ""
    rows = out.stdout.strip().splitlines()[1:]
    fields = rows[0].split()
    return {"elements": int(fields[1]), "seconds": float(fields[3]), "rate": float(fields[5])}, \
        "\n".join(rows)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bench")
    parser.add_argument("--threads", default="1,8")
    parser.add_argument("--grains", default="100,1000,10000")
    parser.add_argument("--grids", default="100,300")
    parser.add_argument("--keep")
    a = parser.parse_args()
    threads = [int(t) for t in a.threads.split(",")]
    folder = a.keep or tempfile.mkdtemp(prefix="kirom-many-")
    os.makedirs(folder, exist_ok=True)
    cases = []
    for n in [int(g) for g in a.grains.split(",") if g]:
        cells = polycrystal.polycrystal(random.Random(n), n, shortest=0.1 / math.sqrt(n))
        h = 0.1 / math.sqrt(n)
        cases.append((f"grains{n}", polycrystal.contour_text(cells, lambda p: h)))
    for n in [int(g) for g in a.grids.split(",") if g]:
        cases.append((f"grid{n}x{n}", grid_text(n)))
    for name, text in cases:
        path = os.path.join(folder, name + ".dat")
        with open(path, "w") as f:
            f.write(text)
        first = None
        for t in threads:
            m, rows = run(a.bench, path, t)
            print(f"{name} at -j {t}:\n{rows}")
            if m and first is None:
                first = m
        if not first:
            continue
        # Single squares of about the same element count, at one thread.
        h = 1 / math.sqrt(first["elements"])
        for label, sizes in (("one size", [h] * 4), ("four sizes", [0.8 * h, 1.2 * h, 0.96 * h, 1.28 * h])):
            path = os.path.join(folder, f"{name}-square-{label.replace(' ', '-')}.dat")
            with open(path, "w") as f:
                f.write(square_text(sizes))
            m, rows = run(a.bench, path, threads[0])
            if m:
                print(f"  single square, {label}, -j {threads[0]}: {m['elements']} elements, "
                      f"{m['rate']:.0f}/s; {name} meshes at {first['rate'] / m['rate']:.2f} of that")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
