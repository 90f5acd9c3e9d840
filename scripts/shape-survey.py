#!/usr/bin/env python3
"""Meshes deterministic random single domains of four kinds and counts outcomes.

Usage: shape-survey.py KIROM_BATCH [COUNT] [SEED] [KIND ...]

Kinds: star (5 to 30 vertices, radii varying by a factor of up to 3), comb
(teeth on a base, some sides arcs), lshape, ushape. Vertex sizes are 0.05 to
0.3 of the shape's extent. Every case runs in a scratch folder with a
60 s limit; the table gives, per kind, the exit statuses, the catalogue
errors, the meshes that passed the validity check and those with invalid
elements. KEEP=DIR keeps the case folders in DIR.
"""
import collections
import concurrent.futures
import importlib.util
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("gen_domains", os.path.join(HERE, "gen-domains.py"))
gen = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gen)


def star(rng):
    n = rng.randrange(5, 31)
    spread = rng.uniform(1, 3)
    xy = []
    for i in range(n):
        a = 2 * math.pi * (i + rng.uniform(-0.3, 0.3)) / n
        r = rng.uniform(1, spread)
        xy.append((r * math.cos(a), r * math.sin(a)))
    return gen.polygon(rng, xy, 2 * spread)


def comb(rng):
    teeth = rng.randrange(2, 7)
    width, gap = rng.uniform(0.2, 1), rng.uniform(0.2, 1)
    base, height = rng.uniform(0.3, 1.5), rng.uniform(0.5, 3)
    xy, length = gen.comb_points(teeth, width, gap, base, height)
    # Arcs bulge by at most 0.45 of the narrowest part, so that the outline
    # stays simple even where two arcs face each other across a gap.
    bulge = 0.45 * min(width, gap, base)
    arcs = []
    for i in range(len(xy)):
        if rng.random() < 0.3:
            (x0, y0), (x1, y1) = xy[i], xy[(i + 1) % len(xy)]
            chord = math.hypot(x1 - x0, y1 - y0)
            sagitta = bulge * rng.uniform(0.05, 1)
            radius = (sagitta * sagitta + chord * chord / 4) / (2 * sagitta)
            arcs.append((i, radius * rng.choice([1, -1])))
    return gen.polygon(rng, xy, max(length, base + height), arcs)


def l_shape(rng):
    w, h = rng.uniform(1, 3), rng.uniform(1, 3)
    tx, ty = w * rng.uniform(0.15, 0.7), h * rng.uniform(0.15, 0.7)
    return gen.polygon(rng, [(0, 0), (w, 0), (w, ty), (tx, ty), (tx, h), (0, h)], max(w, h))


def u_shape(rng):
    w, h = rng.uniform(1, 4), rng.uniform(1, 3)
    t, b = rng.uniform(0.1, 0.4), rng.uniform(0.1, 0.6)
    xy = [(0, 0), (w, 0), (w, h), (w * (1 - t), h), (w * (1 - t), h * b),
          (w * t, h * b), (w * t, h), (0, h)]
    return gen.polygon(rng, xy, max(w, h))


KINDS = {"star": star, "comb": comb, "lshape": l_shape, "ushape": u_shape}


def run_case(batch, folder):
    try:
        done = subprocess.run([batch, "run.par"], cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        return "timeout", None, False, False
    err = done.stderr
    code = re.search(r"Error: +(\d+)", err)
    return (done.returncode, int(code.group(1)) if code else None,
            ".. Mesh valid" in err, "Jac =" in err)


def main():
    batch = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    kinds = sys.argv[4:] or list(KINDS)
    scratch = os.environ.get("KEEP") or tempfile.mkdtemp()
    jobs = []
    for kind in kinds:
        rng = gen.random.Random(f"{seed}-{kind}")
        for i in range(count):
            folder = os.path.join(scratch, f"{kind}{i:04d}")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "c.dat"), "w") as f:
                f.write(gen.contour(KINDS[kind](rng)))
            with open(os.path.join(folder, "run.par"), "w") as f:
                f.write("Contour c.dat\nOutput run.msh\n")
            jobs.append((kind, folder))
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = list(pool.map(lambda j: run_case(batch, j[1]), jobs))
    table = collections.defaultdict(collections.Counter)
    for (kind, folder), (status, code, valid, invalid) in zip(jobs, results):
        t = table[kind]
        t[f"status {status}"] += 1
        if code is not None:
            t[f"error {code}"] += 1
            if os.environ.get("LIST"):
                print(f"{os.path.basename(folder)} error {code}")
        if status != "timeout" and code is None:
            t["valid" if valid and not invalid else "invalid"] += 1
            if invalid and os.environ.get("LIST"):
                print(f"{os.path.basename(folder)} invalid")
    for kind in kinds:
        items = ", ".join(f"{k} {v}" for k, v in sorted(table[kind].items()))
        print(f"{kind:7s} {count} cases: {items}")
    if not os.environ.get("KEEP"):
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
