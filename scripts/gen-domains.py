#!/usr/bin/env python3
"""Writes deterministic random meshing cases, one folder each.

Usage: gen-domains.py OUT_DIR [COUNT] [SEED]

Every folder holds run.par and c.dat (and a file `args` with the
kirom-batch command line). The shapes are the kinds users draw: rectangles
with graded sizes, rectangles with an arched side, L and U shapes, star
polygons, and grids of domains that share sides (equal sizes and codes at
shared vertices). Each case also switches on a random choice of options.

After them come count // 6 cases of the kinds added later, drawn from a
generator of their own so that the cases before stay as they were: grids
whose codes are drawn per vertex and domain (so the two copies of a shared
side may differ), with arcs on some shared sides, named codes and domains,
and shared sides kept in place (QuietContours) half of the time.
"""
import math
import os
import random
import sys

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


def coded_grid(rng):
    """A grid whose every domain draws its own vertex codes; shared sides
    between columns are arcs at random (opposite radii in the two copies)."""
    nx, ny = rng.randrange(1, 4), rng.randrange(1, 4)
    size = {(i, j): rng.uniform(0.1, 0.35) for i in range(nx + 1) for j in range(ny + 1)}
    radius = {(i, j): rng.choice([None, None, 1, -1]) for i in range(1, nx) for j in range(ny)}
    for key, r in radius.items():
        if r is not None:
            radius[key] = r * rng.uniform(1.5, 4)
    loops = []
    for i in range(nx):
        for j in range(ny):
            corners = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]
            right, left = radius.get((i + 1, j)), radius.get((i, j))
            sides = [None, right, None, None if left is None else -left]
            loops.append(loop_text([(x, y, size[(x, y)], rng.choice([0, 0, 1, 2, 3, 4])) for x, y in corners],
                                   sides))
    return loops


def write_coded_case(folder, rng):
    os.makedirs(folder, exist_ok=True)
    loops = coded_grid(rng)
    extras = rng.sample(OPTIONS, rng.randrange(0, 3))
    if rng.random() < 0.5 and "QuietContours" not in extras and "FixContours" not in extras:
        extras.append("QuietContours")
    names = ["Name %d %s\n" % (c, rng.choice(["inlet", "wall", "out-1", "sym_2"])) for c in range(1, 5)
             if rng.random() < 0.3]
    names += ["Material %d steel_%d\n" % (d, d) for d in range(1, len(loops) + 1) if rng.random() < 0.3]
    with open(os.path.join(folder, "c.dat"), "w") as f:
        f.write(contour(loops))
    with open(os.path.join(folder, "run.par"), "w") as f:
        f.write("# coded_grid\nContour c.dat\n" + "".join(e + "\n" for e in extras) + "".join(names)
                + "Output run.inp\n")
    with open(os.path.join(folder, "args"), "w") as f:
        f.write("run.par\n")


def write_case(folder, rng, no_draw):
    os.makedirs(folder, exist_ok=True)
    kind = KINDS[rng.randrange(len(KINDS))]
    extras = rng.sample(OPTIONS, rng.randrange(0, 3))
    with open(os.path.join(folder, "c.dat"), "w") as f:
        f.write(contour(kind(rng)))
    with open(os.path.join(folder, "run.par"), "w") as f:
        f.write("# " + kind.__name__ + "\nContour c.dat\n" + "".join(e + "\n" for e in extras)
                + ("NoDraw\n" if no_draw else "") + "Output run.inp\n")
    with open(os.path.join(folder, "args"), "w") as f:
        f.write("run.par\n")


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(seed)
    for k in range(count):
        # Every third case without drawing, which kirom-batch meshes as the
        # others; the choice takes nothing from rng, so the domains stay.
        write_case(os.path.join(out, f"gen{k:04d}"), rng, k % 3 == 2)
    later = random.Random(f"later kinds {seed}")
    for k in range(count // 6):
        write_coded_case(os.path.join(out, f"codes{k:04d}"), later)


if __name__ == "__main__":
    main()
