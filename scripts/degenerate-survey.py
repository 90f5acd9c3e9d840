#!/usr/bin/env python3
"""Measures how degenerate the elements of sound meshes get.

Usage: degenerate-survey.py KIROM_BATCH [COUNT] [SEED ...]

Meshes COUNT generated cases (gen-domains.py, default 500) of each SEED
(default 1), one thread each, with a full-precision .msh export, and for
every run that ends with status 0 and ".. Mesh valid" takes, over its
elements, the smallest corner sine (cross product of the two sides over the
product of their lengths) and the smallest ratio of an element's shortest
side to its longest. Prints how many elements fall in each decade of either
measure and the runs with the smallest values: the validity check's bound
on both (1e-3) should lie below the bulk of sound shapes.
"""
import collections
import concurrent.futures
import importlib.util
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("gen_domains", os.path.join(HERE, "gen-domains.py"))
gen = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gen)


def shapes(path):
    """(smallest sine, shortest over longest side) of every element of a .msh file."""
    lines = open(path).read().split("\n")
    at = lines.index("$Nodes")
    nodes = {}
    for line in lines[at + 2:at + 2 + int(lines[at + 1])]:
        k, x, y, _ = line.split()
        nodes[int(k)] = (float(x), float(y))
    at = lines.index("$Elements")
    result = []
    for line in lines[at + 2:at + 2 + int(lines[at + 1])]:
        fields = line.split()
        if fields[1] != "3":
            continue
        p = [nodes[int(v)] for v in fields[-4:]]
        sides = [math.dist(p[k], p[(k + 1) % 4]) for k in range(4)]
        sine = 1.0
        for k in range(4):
            (ox, oy), (nx, ny), (qx, qy) = p[k], p[(k + 1) % 4], p[(k + 3) % 4]
            lengths = sides[k] * sides[(k + 3) % 4]
            cross = (nx - ox) * (qy - oy) - (ny - oy) * (qx - ox)
            sine = min(sine, cross / lengths if lengths > 0 else 0.0)
        result.append((sine, min(sides) / max(sides) if max(sides) > 0 else 0.0))
    return result


def run(batch, folder):
    args = open(os.path.join(folder, "args")).read().split()
    p = subprocess.run([batch, "-j1", "--export", "s.msh"] + args, cwd=folder, capture_output=True,
                       text=True, timeout=120, stdin=subprocess.DEVNULL)
    if p.returncode != 0 or ".. Mesh valid" not in p.stderr:
        return folder, None
    return folder, shapes(os.path.join(folder, "s.msh"))


def decade(v):
    """The decade of v (-3 for 0.001 to 0.0099), -99 for 0 or less."""
    return math.floor(math.log10(v)) if v > 0 else -99


def main():
    batch = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    seeds = [int(s) for s in sys.argv[3:]] or [1]
    scratch = tempfile.mkdtemp()  # left behind for a look at the cases
    folders = []
    for seed in seeds:
        out = os.path.join(scratch, f"seed{seed}")
        saved, sys.argv = sys.argv, ["gen-domains.py", out, str(count), str(seed)]
        gen.main()
        sys.argv = saved
        folders += [os.path.join(out, f) for f in sorted(os.listdir(out))]
    with concurrent.futures.ThreadPoolExecutor(6) as pool:
        results = [r for r in pool.map(lambda f: run(batch, f), folders) if r[1]]
    print(f"{len(results)} sound runs of {len(folders)}, {sum(len(s) for _, s in results)} elements")
    for i, name in ((0, "smallest corner sine"), (1, "shortest side / longest")):
        histogram = collections.Counter(decade(e[i]) for _, s in results for e in s)
        print(f"{name}: elements by decade {sorted(histogram.items())}")
        worst = sorted((min(e[i] for e in s), os.path.relpath(f, scratch)) for f, s in results)[:12]
        print("  lowest runs: " + ", ".join(f"{v:.2g} {f}" for v, f in worst))


if __name__ == "__main__":
    main()
