#!/usr/bin/env python3
"""Meshes three domains over regular grid submeshes of every size in a range.

Usage: submesh-grid-sweep.py KIROM_BATCH FROM TO [STEP] [-j JOBS]

For every k from FROM to TO (by STEP), a grid of k x k cells over the unit
square, each cut by its diagonal from the lower left, is written aligned
with the square's sides, shifted down and left by 0.37 of a cell, and
nudged by 10^-7 of a cell (those two with one cell more each way, so they
still cover the square). Each grid is meshed under the unit square, an
L-shape and a plate with a round hole of radius 1/4 (four quarters). The
size field is 0.04 + 0.04 x + 0.02 y.

Prints a line for every run that does not end with status 0 (killed runs:
their signal; runs over 300 s: "timeout"; every run is limited to 4 GB of
memory), then the count of each status per domain and shift.
"""
import importlib.util
import math
import os
import resource
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("gen_domains", os.path.join(HERE, "gen-domains.py"))
gen = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gen)
contour = gen.contour

SHIFTS = [0.0, 0.37, 1e-7]
MEMORY = 4 << 30
TIMEOUT = 300


def size(x, y):
    return 0.04 + 0.04 * x + 0.02 * y


def submesh_text(k, shift):
    n = k if shift == 0 else k + 1
    w = n + 1
    lines = ["%d" % (w * w), "%d" % (2 * n * n)]
    for j in range(w):
        y = (j - shift) / k
        for i in range(w):
            x = (i - shift) / k
            lines.append("%d %r %r %r" % (j * w + i + 1, x, y, size(x, y)))
    t = 1
    for j in range(n):
        for i in range(n):
            v = j * w + i + 1
            lines.append("%d %d %d %d" % (t, v, v + 1, v + w + 1))
            lines.append("%d %d %d %d" % (t + 1, v, v + w + 1, v + w))
            t += 2
    return "\n".join(lines) + "\n"


def loop(points, closing_radius=None):
    out = [str(len(points))]
    for i, (x, y) in enumerate(points):
        out.append("%r %r 0.1 0" % (x, y))
        if i:
            out.append("lin")
    out += ["lin"] if closing_radius is None else ["arc", repr(closing_radius)]
    return out


def holed_plate():
    c = 0.25 / math.sqrt(2)
    hole = [(0.5 + c, 0.5 - c), (0.5 + c, 0.5 + c), (0.5 - c, 0.5 + c), (0.5 - c, 0.5 - c)]
    corners = [(1, 0), (1, 1), (0, 1), (0, 0)]
    return contour([loop([hole[q], corners[q], corners[(q + 1) % 4], hole[(q + 1) % 4]], -0.25)
                    for q in range(4)])


SHAPES = {
    "square": contour([loop([(0, 0), (1, 0), (1, 1), (0, 1)])]),
    "lshape": contour([loop([(0, 0), (1, 0), (1, 0.5), (0.5, 0.5), (0.5, 1), (0, 1)])]),
    "hole": holed_plate(),
}


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))


def run(batch, folder, shape):
    with open(os.path.join(folder, shape + ".dat"), "w") as f:
        f.write(SHAPES[shape])
    with open(os.path.join(folder, shape + ".par"), "w") as f:
        f.write("Contour %s.dat\nSubmesh grid.sub\nOutput %s.msh\n" % (shape, shape))
    try:
        p = subprocess.run([batch, shape + ".par"], cwd=folder, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, timeout=TIMEOUT,
                           preexec_fn=limit_memory)
        lines = p.stderr.strip().splitlines()
        return p.returncode, (lines[-1] if p.returncode and lines else "")
    except subprocess.TimeoutExpired:
        return "timeout", ""


def case(batch, k, shift, scratch):
    folder = tempfile.mkdtemp(dir=scratch)
    with open(os.path.join(folder, "grid.sub"), "w") as f:
        f.write(submesh_text(k, shift))
    results = [(shape,) + run(batch, folder, shape) for shape in SHAPES]
    shutil.rmtree(folder)
    return k, shift, results


def main(argv):
    jobs = 4
    if "-j" in argv:
        i = argv.index("-j")
        jobs = int(argv[i + 1])
        del argv[i:i + 2]
    if len(argv) not in (4, 5):
        sys.exit(__doc__)
    batch, first, last = os.path.abspath(argv[1]), int(argv[2]), int(argv[3])
    step = int(argv[4]) if len(argv) > 4 else 1
    scratch = tempfile.mkdtemp()
    counts = {}
    try:
        with ThreadPoolExecutor(jobs) as pool:
            futures = [pool.submit(case, batch, k, s, scratch)
                       for k in range(first, last + 1, step) for s in SHIFTS]
            for f in futures:
                k, shift, results = f.result()
                for shape, status, last_line in results:
                    tally = counts.setdefault((shape, shift), {})
                    tally[status] = tally.get(status, 0) + 1
                    if status != 0:
                        print("k=%d shift=%g %s: status %s %s" % (k, shift, shape, status,
                                                                 last_line.strip()), flush=True)
    finally:
        shutil.rmtree(scratch)
    for (shape, shift), tally in sorted(counts.items()):
        statuses = "  ".join("status %s: %d" % kv for kv in sorted(tally.items(), key=str))
        print("%-7s shift %-6g %s" % (shape, shift, statuses))


main(sys.argv)
