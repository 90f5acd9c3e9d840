#!/usr/bin/env python3
"""Writes deterministic random meshing cases, one folder each.

Usage: gen-domains.py OUT_DIR [COUNT] [SEED]

Every folder holds run.par and c.dat (and a file `args` with the
kirom-batch command line). The shapes are the kinds users draw: rectangles
with graded sizes, rectangles with an arched side, L and U shapes, star
polygons, and grids of domains that share sides (equal sizes and codes at
shared vertices). Each case also switches on a random choice of options.
After them come polycrystals (the unit square cut into the Voronoi cells of
2 to 60 grains), one for every eight cases, drawn from a generator of their
own so that the other cases stay those the same seed always gave.
"""
import math
import os
import random
import sys

import polycrystal

OPTIONS = [
    "Statistics", "Renum", "Skyline", "NoSmooth", "SmoothMod", "Frontal",
    "NoSimmetry", "QuietContours", "FixContours", "CSmooth 0.5", "FSmooth",
    "FCosmetics",
]


def num(x):
    return repr(round(x, 6))


def vertex(x, y, size, code):
    return f"{num(x)} {num(y)} {num(size)} {code}"


def loop_text(points, sides):
    """points: [(x, y, size, code)], sides[i]: None (straight) or a radius."""
    lines = [str(len(points))]
    for i, p in enumerate(points):
        lines.append(vertex(*p))
        if i > 0:
            lines.extend(side_text(sides[i - 1]))
    lines.extend(side_text(sides[-1]))
    return lines


def side_text(radius):
    return ["lin"] if radius is None else ["arc", num(radius)]


def contour(loops):
    lines = [str(len(loops)), "0"]
    for loop in loops:
        lines.extend(loop)
    return "\n".join(lines) + "\n"


def sizes(rng, n, extent):
    return [extent * rng.uniform(0.05, 0.3) for _ in range(n)]


def codes(rng, n):
    return [rng.choice([0, 0, 1, 2, 3]) for _ in range(n)]


def polygon(rng, xy, extent, arcs=()):
    n = len(xy)
    s, c = sizes(rng, n, extent), codes(rng, n)
    sides = [None] * n
    for i, r in arcs:
        sides[i] = r
    return [loop_text([(x, y, s[i], c[i]) for i, (x, y) in enumerate(xy)], sides)]


def rectangle(rng):
    w, h = rng.uniform(0.5, 4), rng.uniform(0.5, 4)
    return polygon(rng, [(0, 0), (w, 0), (w, h), (0, h)], max(w, h))


def arched(rng):
    w, h = rng.uniform(1, 3), rng.uniform(1, 3)
    side = rng.randrange(4)
    chord = w if side % 2 == 0 else h
    r = chord * rng.uniform(0.55, 3) * rng.choice([1, -1])
    if r < 0:
        r = -max(-r, chord * 0.9)
    return polygon(rng, [(0, 0), (w, 0), (w, h), (0, h)], max(w, h), [(side, r)])


def l_shape(rng):
    a, b = rng.uniform(1, 3), rng.uniform(0.3, 0.7)
    return polygon(rng, [(0, 0), (a, 0), (a, a * b), (a * b, a * b), (a * b, a), (0, a)], a)


def u_shape(rng):
    w, h, t = rng.uniform(2, 4), rng.uniform(1, 3), rng.uniform(0.2, 0.35)
    xy = [(0, 0), (w, 0), (w, h), (w * (1 - t), h), (w * (1 - t), h * t),
          (w * t, h * t), (w * t, h), (0, h)]
    return polygon(rng, xy, max(w, h))


def star(rng):
    n = rng.randrange(5, 13)
    spread = rng.uniform(1, 2)
    xy = []
    for i in range(n):
        a = 2 * math.pi * i / n
        r = rng.uniform(1, spread)
        xy.append((r * math.cos(a), r * math.sin(a)))
    return polygon(rng, xy, 2 * spread)


def grid(rng):
    nx, ny = rng.randrange(1, 4), rng.randrange(1, 4)
    size = {(i, j): rng.uniform(0.1, 0.35) for i in range(nx + 1) for j in range(ny + 1)}
    code = {(i, j): rng.choice([0, 1, 2]) for i in range(nx + 1) for j in range(ny + 1)}
    loops = []
    for i in range(nx):
        for j in range(ny):
            corners = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]
            loops.append(loop_text([(x, y, size[(x, y)], code[(x, y)]) for x, y in corners],
                                   [None] * 4))
    return loops


KINDS = [rectangle, arched, l_shape, u_shape, star, grid]


def polycrystal_text(rng):
    """2 to 60 grains; one size (a sixth to a half of a grain's width) and
    one code per vertex, the same in every cell that meets there."""
    n = rng.randrange(2, 61)
    width = 1 / math.sqrt(n)
    cells = polycrystal.polycrystal(rng, n, shortest=0.1 * width, rounding=lambda v: round(v, 6))
    points = sorted({p for c in cells for p in c})
    size = {p: width * rng.uniform(1 / 6, 0.5) for p in points}
    code = {p: rng.choice([0, 0, 1, 2]) for p in points}
    return polycrystal.contour_text(cells, size.get, code.get, num)


def write_files(folder, name, text, extras, no_draw):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "c.dat"), "w") as f:
        f.write(text)
    with open(os.path.join(folder, "run.par"), "w") as f:
        f.write("# " + name + "\nContour c.dat\n" + "".join(e + "\n" for e in extras)
                + ("NoDraw\n" if no_draw else "") + "Output run.inp\n")
    with open(os.path.join(folder, "args"), "w") as f:
        f.write("run.par\n")


def write_case(folder, rng, no_draw):
    kind = KINDS[rng.randrange(len(KINDS))]
    extras = rng.sample(OPTIONS, rng.randrange(0, 3))
    write_files(folder, kind.__name__, contour(kind(rng)), extras, no_draw)


def write_polycrystal(folder, rng, no_draw):
    extras = rng.sample(OPTIONS, rng.randrange(0, 3))
    write_files(folder, "polycrystal", polycrystal_text(rng), extras, no_draw)


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(seed)
    for k in range(count):
        # Every third case without drawing, which kirom-batch meshes as the
        # others; the choice takes nothing from rng, so the domains stay.
        write_case(os.path.join(out, f"gen{k:04d}"), rng, k % 3 == 2)
    grains = random.Random(seed * 1000003 + 34)
    for k in range(count // 8):
        write_polycrystal(os.path.join(out, f"poly{k:04d}"), grains, k % 3 == 2)


if __name__ == "__main__":
    main()
