#!/usr/bin/env python3
"""Times kirom-batch on small one-domain inputs of every shape.

Usage: small-survey.py KIROM_BATCH [--count N] [--seed S] [--jobs J]
                       [--limit SECONDS] [--keep DIR] [--max-elements E]

Draws N inputs (default 600) of one domain each: regular and random convex
polygons of 3 to 5000 vertices, stars, digitized outlines (gears and
flowers, many short sides), discs and rectangles with arcs, combs, spirals,
slits, thin strips, L and U shapes, plates with holes and inclusions; each
drawn clockwise at times, turned, at a scale from 1e-6 to 1e6, with a size
everywhere that asks for 1 to 1,500 elements, and at times sizes that vary
by up to 1000:1, one vertex far finer than the others, a submesh size
field (MSH 2.2) or Frontal layers. Each input is meshed once with -j 1
(20 s limit); those whose mesh has at most E elements (default 1,000), and
those that make none but pass the element estimate at --max-elements E,
are timed: best of 3 where the first run took under 2 s.

Prints the distribution of the times per kind and overall, then every case
over the limit (default 0.2 s) with its kind, status, elements and the
catalogue error or verdict. --keep DIR keeps those cases' folders, each
with its command line in `args`, for scripts/time-cases.sh or
kirom_bench --stages --contour DIR/CASE/c.dat.
"""
import argparse
import concurrent.futures
import importlib.util
import math
import os
import random
import re
import shutil
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("gen_domains", os.path.join(HERE, "gen-domains.py"))
gen = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gen)


# Each kind gives loops of (x, y) points and their sides (None: straight, or
# an arc's radius), the outer loop counter-clockwise first, holes clockwise.
def regular(rng):
    n = int(round(math.exp(rng.uniform(math.log(3), math.log(5000)))))
    return [([(math.cos(2 * math.pi * i / n), math.sin(2 * math.pi * i / n)) for i in range(n)], [None] * n)]


def random_convex(rng):
    xy = gen.convex_points(rng)
    return [(xy, [None] * len(xy))]


def star(rng):
    n = rng.randrange(5, 200)
    spread = rng.uniform(1.2, 4)
    xy = []
    for i in range(n):
        a = 2 * math.pi * (i + rng.uniform(-0.3, 0.3)) / n
        r = rng.uniform(1, spread) if i % 2 == 0 else rng.uniform(0.3, 1)
        xy.append((r * math.cos(a), r * math.sin(a)))
    return [(xy, [None] * n)]


def digitized(rng):
    n = int(round(math.exp(rng.uniform(math.log(100), math.log(5000)))))
    lobes, depth = rng.randrange(3, 20), rng.uniform(0.05, 0.3)
    steps = [rng.uniform(0.3, 1.7) if rng.random() < 0.5 else 1.0 for _ in range(n)]
    total, t, xy = sum(steps), 0.0, []
    for step in steps:
        a = 2 * math.pi * t / total
        r = 1 + depth * math.sin(lobes * a)
        xy.append((r * math.cos(a), r * math.sin(a)))
        t += step
    return [(xy, [None] * n)]


def disc(rng):
    n = rng.randrange(2, 7)
    xy = [(math.cos(2 * math.pi * i / n), math.sin(2 * math.pi * i / n)) for i in range(n)]
    return [(xy, [1.0] * n)]


def arched(rng):
    w, h = rng.uniform(1, 3), rng.uniform(0.2, 3)
    xy = [(0, 0), (w, 0), (w, h), (0, h)]
    sides = [None] * 4
    for i in rng.sample(range(4), rng.randrange(1, 5)):
        chord = w if i % 2 == 0 else h
        # Bulging outward only, so that opposite arcs never meet.
        sides[i] = chord * rng.uniform(0.55, 5)
    return [(xy, sides)]


def comb(rng):
    teeth = rng.randrange(2, 60)
    width, gap = rng.uniform(0.02, 1), rng.uniform(0.02, 1)
    base, height = rng.uniform(0.1, 1.5), rng.uniform(0.5, 5)
    xy, _ = gen.comb_points(teeth, width, gap, base, height)
    return [(xy, [None] * len(xy))]


def spiral(rng):
    xy = gen.spiral_points(rng)
    return [(xy, [None] * len(xy))]


def slit(rng):
    w, h = rng.uniform(1, 3), rng.uniform(1, 3)
    gap = h * 10 ** rng.uniform(-4, -1)
    depth = w * rng.uniform(0.2, 0.9)
    y = h * rng.uniform(0.3, 0.7)
    xy = [(0, 0), (w, 0), (w, y - gap / 2), (w - depth, y - gap / 2), (w - depth, y + gap / 2),
          (w, y + gap / 2), (w, h), (0, h)]
    return [(xy, [None] * 8)]


def strip(rng):
    length = 10 ** rng.uniform(1, 4)
    return [([(0, 0), (length, 0), (length, 1), (0, 1)], [None] * 4)]


def from_gen(text):
    points, sides = gen.parse_loop(text)
    return [(x, y) for x, y, _, _ in points], sides


def lu_shape(rng):
    return [from_gen(rng.choice([gen.l_shape, gen.u_shape])(rng)[0])]


def holes(rng):
    return [([(x, y) for x, y, _, _ in pts], sides) for pts, sides in gen.holes_and_inclusions(rng, False)]


def inclusions(rng):
    return [([(x, y) for x, y, _, _ in pts], sides) for pts, sides in gen.holes_and_inclusions(rng, True)]


KINDS = {f.__name__: f for f in [regular, random_convex, star, digitized, disc, arched, comb, spiral,
                                  slit, strip, lu_shape, holes, inclusions]}


def draw_case(rng, kind):
    """The contour text, the parameter lines, the submesh text (or None) and
    a note of what was drawn."""
    loops = KINDS[kind](rng)
    # Holes and inclusions are drawn by gen-domains with orientations of
    # their own; the area of the outer loop alone sizes them.
    area = max(abs(gen.signed_area(xy)) for xy, _ in loops)
    elements = math.exp(rng.uniform(0, math.log(1500)))
    h = math.sqrt(area / elements)
    mode = rng.choice(["one", "one", "ratio", "graded", "tiny", "field", "frontal"])
    note = [kind, f"{elements:.0f} asked", mode]
    turn = rng.uniform(0, 2 * math.pi)
    scale = 10 ** rng.choice([0, 0, rng.uniform(-6, 6), rng.choice([-6, -3, 3, 6])])
    clockwise = len(loops) == 1 and rng.random() < 0.25
    if clockwise:
        note.append("clockwise")
    if scale != 1:
        note.append(f"scale {scale:.3g}")
    ratio = 10 ** rng.uniform(1, 3)
    x0 = min(x for xy, _ in loops for x, _ in xy)
    x1 = max(x for xy, _ in loops for x, _ in xy)
    texts = []
    tiny_done = False
    for xy, sides in loops:
        points = []
        for x, y in xy:
            s = h
            if mode == "ratio":
                s = h * ratio ** -rng.random()
            elif mode == "graded":
                s = h * ratio ** -((x - x0) / (x1 - x0 or 1))
            elif mode == "tiny" and not tiny_done:
                s, tiny_done = h * 10 ** -rng.uniform(1, 12), True
            points.append((x, y, s, rng.choice([0, 0, 1, 2])))
        if clockwise:
            points, sides = gen.reversed_loop(points, sides)

        def fmt(v):
            return "%.9g" % (v * scale)

        turned = [(x * math.cos(turn) - y * math.sin(turn), x * math.sin(turn) + y * math.cos(turn), s, c)
                  for x, y, s, c in points]
        texts.append(gen.loop_text(turned, sides, fmt))
    params = []
    submesh = None
    if mode == "frontal":
        params += ["Frontal"] * rng.randrange(1, 4)
    if mode == "field":
        extent = max(x1 - x0, max(y for xy, _ in loops for _, y in xy) - min(y for xy, _ in loops for _, y in xy))
        submesh = field_text(rng, extent * 1.5 * scale, h * scale)
        params.append("Submesh field.msh")
    params += rng.sample(gen.OPTIONS, rng.randrange(0, 3))
    return gen.contour(texts), params, submesh, " ".join(note)


def field_text(rng, half, h):
    """A MSH 2.2 grid of quads over [-half, half]^2 with sizes from h / 10
    to h, smooth, per node."""
    n = rng.randrange(2, 30)
    cx, cy = rng.uniform(-half, half) / 2, rng.uniform(-half, half) / 2

    def size(x, y):
        r = math.hypot(x - cx, y - cy) / half
        return h * (0.1 + 0.9 * (1 - math.exp(-4 * r * r)))
    return gen.grid_msh(-half, half, n, size, lambda v: "%.9g" % v)


def write_case(folder, contour, params, submesh):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "c.dat"), "w") as f:
        f.write(contour)
    if submesh is not None:
        with open(os.path.join(folder, "field.msh"), "w") as f:
            f.write(submesh)
    with open(os.path.join(folder, "run.par"), "w") as f:
        f.write("Contour c.dat\n" + "".join(p + "\n" for p in params) + "NoDraw\nOutput run.inp\n")
    with open(os.path.join(folder, "args"), "w") as f:
        f.write("run.par\n")


def run_once(batch, folder, limit=20, options=()):
    start = time.monotonic()
    try:
        done = subprocess.run([batch, "-j", "1", *options, "run.par"], cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, errors="replace", timeout=limit)
    except subprocess.TimeoutExpired:
        return "timeout", limit, "", 0
    seconds = time.monotonic() - start
    verdict = ""
    for line in done.stderr.splitlines():
        if re.search(r"Error:|Mesh valid|invalid", line):
            verdict = line.strip()
            break
    elements = 0
    try:
        with open(os.path.join(folder, "run.inp")) as f:
            f.readline()
            elements = int(f.readline().split()[1])
        os.remove(os.path.join(folder, "run.inp"))
    except (OSError, IndexError, ValueError):
        pass
    if "estimated at least" in done.stderr:
        verdict = "estimate above the limit"
    return done.returncode, seconds, verdict, elements


def survey_case(batch, folder, max_elements):
    status, seconds, verdict, elements = run_once(batch, folder)
    if elements > max_elements:
        return None
    # A run that made no mesh is small when the element estimate lets it
    # through at the limit.
    if elements == 0 and status != 0:
        limited = run_once(batch, folder, options=("--max-elements", str(max_elements)))
        if limited[2] == "estimate above the limit":
            return None
    if seconds < 2:
        for _ in range(2):
            seconds = min(seconds, run_once(batch, folder)[1])
    return status, seconds, verdict, elements


def quantiles(values):
    v = sorted(values)
    pick = lambda q: v[min(len(v) - 1, int(q * len(v)))]
    return "median %.3f  90%% %.3f  99%% %.3f  max %.3f" % (pick(0.5), pick(0.9), pick(0.99), v[-1])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("batch")
    p.add_argument("--count", type=int, default=600)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--limit", type=float, default=0.2)
    p.add_argument("--keep")
    p.add_argument("--max-elements", type=int, default=1000)
    a = p.parse_args()
    batch = os.path.abspath(a.batch)
    rng = random.Random(f"small survey {a.seed}")
    scratch = tempfile.mkdtemp()
    cases = []
    for k in range(a.count):
        kind = rng.choice(sorted(KINDS))
        contour, params, submesh, note = draw_case(rng, kind)
        folder = os.path.join(scratch, f"{kind}{k:04d}")
        write_case(folder, contour, params, submesh)
        cases.append((kind, folder, note))
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        results = list(pool.map(lambda c: survey_case(batch, c[1], a.max_elements), cases))
    kept = [(c, r) for c, r in zip(cases, results) if r is not None]
    print("%d drawn, %d kept (at most %d elements, or failed)" % (len(cases), len(kept), a.max_elements))
    for kind in sorted(KINDS):
        times = [r[1] for c, r in kept if c[0] == kind]
        if times:
            print("%-14s %4d  %s" % (kind, len(times), quantiles(times)))
    print("%-14s %4d  %s" % ("all", len(kept), quantiles([r[1] for _, r in kept])))
    slow = sorted(((c, r) for c, r in kept if r[1] > a.limit), key=lambda cr: -cr[1][1])
    print("%d over %.2f s:" % (len(slow), a.limit))
    for (kind, folder, note), (status, seconds, verdict, elements) in slow:
        print("  %-18s %7.3f s  status %-3s %5d elements  %s  [%s]" % (
            os.path.basename(folder), seconds, status, elements, verdict, note))
        if a.keep:
            shutil.copytree(folder, os.path.join(a.keep, os.path.basename(folder)), dirs_exist_ok=True)
    shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
