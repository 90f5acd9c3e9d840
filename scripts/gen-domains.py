#!/usr/bin/env python3
"""Writes deterministic random meshing cases, one folder each.

Usage: gen-domains.py OUT_DIR [COUNT] [SEED]

Every folder holds run.par and c.dat (and a file `args` with the
kirom-batch command line). The shapes are the kinds users draw: rectangles
with graded sizes, rectangles with an arched side, L and U shapes, star
polygons, and grids of domains that share sides (equal sizes and codes at
shared vertices). Each case also switches on a random choice of options.

After them, each kind from a generator of its own so that the cases before
stay as they were:
- count // 20 digitized outlines (many vertices closer than their size);
- count // 6 grids whose codes are drawn per vertex and domain (so the two
  copies of a shared side may differ), with arcs on some shared sides, named
  codes and domains, and shared sides kept in place (QuietContours) half of
  the time;
- count // 8 cases of ADDED_KINDS: brick walls and arcs whose sides other
  domains' vertices meet inside (T-junctions);
- count // 10 shapes meshed over a solver's size field (MSH 2.2), some with
  --size-scale or --export-size;
- count // 3 cases of geometry as users draw it: loops of either
  orientation, plates with holes (clockwise loops inside), inclusions
  (counter-clockwise loops inside, some holding a hole of their own), at
  scales from 1e-3 to 1e3;
- count // 8 polycrystals: the unit square cut into the Voronoi cells of 2
  to 60 grains (scripts/polycrystal.py).
- count // 10 finely drawn convex outlines: circles and ellipses of 100 to
  2000 vertices, sizes from the vertex spacing to 200 times it;
- count // 20 small shapes that mesh slowly for their size
  (scripts/small-survey.py): spirals and random convex polygons of up to
  2000 vertices sized for at most 1,000 elements;
- count // 10 shapes over size fields in MSH 4.1 or .vtu (ASCII, inline
  binary or raw appended arrays), some with --size-scale or --export-size;
- count // 20 domains drawn on top of each other (stacked copies, a
  rectangle over half of another, a square inside another touching it).
"""
import base64
import math
import os
import random
import struct
import sys

import polycrystal

OPTIONS = [
    "Statistics", "Renum", "Skyline", "NoSmooth", "SmoothMod", "Frontal",
    "NoSimmetry", "QuietContours", "FixContours", "CSmooth 0.5", "FSmooth",
    "FCosmetics",
]


def num(x):
    return repr(round(x, 6))


def vertex(x, y, size, code, fmt=num):
    return f"{fmt(x)} {fmt(y)} {fmt(size)} {code}"


def loop_text(points, sides, fmt=num):
    """points: [(x, y, size, code)], sides[i]: None (straight) or a radius;
    fmt writes a number."""
    lines = [str(len(points))]
    for i, p in enumerate(points):
        lines.append(vertex(*p, fmt))
        if i > 0:
            lines.extend(side_text(sides[i - 1], fmt))
    lines.extend(side_text(sides[-1], fmt))
    return lines


def side_text(radius, fmt=num):
    return ["lin"] if radius is None else ["arc", fmt(radius)]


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


def fine_outline(rng):
    n = rng.randrange(100, 2001)
    a = rng.uniform(1, 2)
    b = a if rng.random() < 0.5 else rng.uniform(0.5, 1)
    turn = rng.uniform(0, math.pi)
    spacing = 2 * math.pi * b / n
    size = min(spacing * rng.uniform(1, 200), b / 2)
    xy = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = a * math.cos(t), b * math.sin(t)
        xy.append((x * math.cos(turn) - y * math.sin(turn), x * math.sin(turn) + y * math.cos(turn)))
    c = codes(rng, n)
    return [loop_text([(x, y, size, c[i]) for i, (x, y) in enumerate(xy)], [None] * n)]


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


def graded_size(rng):
    """A size field, so that a vertex shared by domains has one size."""
    base, gx, gy = rng.uniform(0.08, 0.3), rng.uniform(-0.3, 0.3), rng.uniform(-0.3, 0.3)
    return lambda x, y: base * (1 + gx * math.tanh(x) + gy * math.tanh(y))


def brick_wall(rng):
    """Rows of bricks whose joints do not line up: a vertex of one row lies
    inside a side of the next (a T-junction). Coordinates are multiples of
    1/16, sheared by a multiple of 1/8, so every such vertex lies exactly on
    the side it meets."""
    rows, width = rng.randrange(2, 5), rng.randrange(2, 6)
    shear = rng.randrange(-4, 5) / 8
    size = graded_size(rng)
    code = {}
    loops = []
    for r in range(rows):
        joints = sorted(rng.sample(range(1, 16 * width), rng.randrange(0, 2 * width)))
        xs = [0] + [j / 16 for j in joints] + [width]
        for a, b in zip(xs, xs[1:]):
            corners = [(a, r), (b, r), (b, r + 1), (a, r + 1)]
            # Every joint of the rows below and above that lies inside this
            # brick's bottom or top side stays a T-junction for the mesher
            # to split; the brick's own loop has its four corners only.
            pts = []
            for x, y in corners:
                px = x + y * shear
                c = code.setdefault((px, y), rng.choice([0, 0, 1, 2]))
                pts.append((px, y, size(px, y), c))
            loops.append(loop_text(pts, [None] * 4))
    return loops


def exact(x):
    return repr(float(x))


def arc_junction(rng):
    """A half disc and two neighbours outside it that meet its arc at a
    point of the circle with rational coordinates (a T-junction on an arc),
    their sides there arcs of the same circle."""
    a, b, c = rng.choice([(3, 4, 5), (4, 3, 5), (5, 12, 13), (12, 5, 13), (8, 15, 17), (15, 8, 17)])
    R = rng.choice([0.5, 1, 1.5, 2.5])
    P = (a / c * R, b / c * R)
    size = graded_size(rng)

    def loop(points, radii):
        lines = [str(len(points))]
        for i, (x, y) in enumerate(points):
            lines.append(f"{exact(x)} {exact(y)} {num(size(x, y) * R)} {rng.choice([0, 1, 2])}")
            if i > 0:
                lines.extend(side_text(radii[i - 1]))
        lines.extend(side_text(radii[-1]))
        return lines

    disc = loop([(-R, 0), (R, 0)], [None, R])
    right = loop([(R, 0), (2 * R, 0), (2 * R, 2 * R), P], [None, None, None, -R])
    left = loop([(-2 * R, 0), (-R, 0), P, (2 * R, 2 * R), (-2 * R, 2 * R)], [None, -R, None, None, None])
    loops = [disc, right, left]
    rng.shuffle(loops)
    return loops


# Kinds added later, drawn with a generator of their own for cases after the
# others, so that a seed's first COUNT cases stay as they were.
ADDED_KINDS = [brick_wall, arc_junction]


def outline(rng):
    """A digitized outline: 50 to 1500 vertices of a gear, a flower or a
    rippled ellipse, evenly or unevenly spaced, with one size of 0.5 to 30
    times the mean vertex spacing."""
    n = rng.randrange(50, 1501)
    lobes, depth = rng.randrange(3, 16), rng.uniform(0.05, 0.25)
    stretch, uneven = rng.uniform(1, 2), rng.random() < 0.5
    steps = [rng.uniform(0.3, 1.7) if uneven else 1.0 for _ in range(n)]
    total, t, xy = sum(steps), 0.0, []
    for step in steps:
        a = 2 * math.pi * t / total
        r = 1 + depth * math.sin(lobes * a)
        xy.append((stretch * r * math.cos(a), r * math.sin(a)))
        t += step
    perimeter = sum(math.dist(xy[i], xy[i - 1]) for i in range(n))
    size = perimeter / n * rng.uniform(0.5, 30)
    return [loop_text([(x, y, size, 0) for x, y in xy], [None] * n)]


def write_case(folder, rng, no_draw, kinds=KINDS):
    os.makedirs(folder, exist_ok=True)
    kind = kinds[rng.randrange(len(kinds))]
    extras = rng.sample(OPTIONS, rng.randrange(0, 3))
    with open(os.path.join(folder, "c.dat"), "w") as f:
        f.write(contour(kind(rng)))
    with open(os.path.join(folder, "run.par"), "w") as f:
        f.write("# " + kind.__name__ + "\nContour c.dat\n" + "".join(e + "\n" for e in extras)
                + ("NoDraw\n" if no_draw else "") + "Output run.inp\n")
    with open(os.path.join(folder, "args"), "w") as f:
        f.write("run.par\n")


def ring_points(rng, cx, cy, r, n, size, code, clockwise):
    """n points on a circle, each side an arc of it or its chord."""
    arcs = rng.random() < 0.7
    if not arcs:
        n = max(n, 3)
    step = -1 if clockwise else 1
    pts = []
    for i in range(n):
        a = step * 2 * math.pi * i / n + rng.uniform(-0.2, 0.2) / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a), size * rng.uniform(0.8, 1.2), code))
    # A clockwise loop bulges its arcs to the left: the radius is negative.
    # A little longer than r, so that rounding keeps it above half a chord.
    radius = (-1.001 * r if clockwise else 1.001 * r) if arcs else None
    return pts, [radius] * n


def box_points(rng, x0, y0, x1, y1, size, code, clockwise):
    xy = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    if clockwise:
        xy = [xy[0]] + xy[:0:-1]
    return [(x, y, size * rng.uniform(0.8, 1.2), code) for x, y in xy], [None] * 4


def inner_loop(rng, cx, cy, r, size, code, clockwise):
    if rng.random() < 0.5:
        return ring_points(rng, cx, cy, r, rng.randrange(2, 7), size, code, clockwise)
    h = r * rng.uniform(0.5, 0.95)
    return box_points(rng, cx - r * 0.9, cy - h, cx + r * 0.9, cy + h, size, code, clockwise)


def reversed_loop(points, sides):
    """The same loop run the other way; each side keeps its code and circle."""
    n = len(points)
    pts = [points[0]] + points[:0:-1]
    new_points, new_sides = [], []
    for k in range(n):
        old = (n - 1 - k) % n  # the old side from vertex old to old + 1
        x, y, size, _ = pts[k]
        new_points.append((x, y, size, points[old][3]))
        new_sides.append(None if sides[old] is None else -sides[old])
    return new_points, new_sides


def place_circles(rng, w, h, count, gap):
    """Up to count circles (cx, cy, r) inside the w x h box, apart."""
    placed = []
    for _ in range(40 * count):
        if len(placed) == count:
            break
        r = rng.uniform(0.1, 0.3) * min(w, h)
        cx, cy = rng.uniform(r + gap, w - r - gap), rng.uniform(r + gap, h - r - gap)
        if all(math.hypot(cx - x, cy - y) > r + q + gap for x, y, q in placed):
            placed.append((cx, cy, r))
    return placed


def holes_and_inclusions(rng, inclusions):
    w, h = rng.uniform(2, 5), rng.uniform(2, 5)
    size = rng.uniform(0.08, 0.3) * min(w, h) / 2
    outer = box_points(rng, 0, 0, w, h, size, rng.choice([0, 1, 2]), False)
    if rng.random() < 0.3:
        outer = reversed_loop(*outer)
    loops = [outer]
    for cx, cy, r in place_circles(rng, w, h, rng.randrange(1, 4), size):
        s = size * rng.uniform(0.4, 1)
        code = rng.choice([0, 2, 3, 4])
        if not inclusions or rng.random() < 0.3:
            loops.append(inner_loop(rng, cx, cy, r, s, code, True))
            continue
        loops.append(inner_loop(rng, cx, cy, r, s, code, False))
        if rng.random() < 0.4:
            loops.append(ring_points(rng, cx, cy, r * 0.4, rng.randrange(2, 6), s * 0.7, 5, True))
    rng.shuffle(loops)
    return loops


def clockwise_shape(rng):
    old = rng.choice([rectangle, arched, l_shape, u_shape, star])
    text = old(rng)
    return [reversed_loop(*parse_loop(text[0]))]


def parse_loop(lines):
    """The points and sides of one loop_text."""
    n = int(lines[0])
    points, sides, k = [], [], 1
    for i in range(n):
        x, y, size, code = lines[k].split()
        points.append((float(x), float(y), float(size), int(code)))
        k += 1
        if i > 0:
            k = read_side(lines, k, sides)
    read_side(lines, k, sides)
    return points, sides


def read_side(lines, k, sides):
    if lines[k] == "arc":
        sides.append(float(lines[k + 1]))
        return k + 2
    sides.append(None)
    return k + 1


DRAWN_KINDS = {
    "clockwise": clockwise_shape,
    "holes": lambda rng: holes_and_inclusions(rng, False),
    "inclusions": lambda rng: holes_and_inclusions(rng, True),
}


def write_drawn_case(folder, rng, no_draw):
    os.makedirs(folder, exist_ok=True)
    name = rng.choice(sorted(DRAWN_KINDS))
    loops = DRAWN_KINDS[name](rng)
    scale = rng.choice([1, 1, 1, 1e-3, 1e3])
    extras = rng.sample(OPTIONS, rng.randrange(0, 3))
    # Rounded as at unit scale, then scaled: the same digits at every scale.
    def fmt(x):
        return "%.9g" % (float(num(x)) * scale)
    text = [loop_text(pts, sides, fmt) for pts, sides in loops]
    with open(os.path.join(folder, "c.dat"), "w") as f:
        f.write(contour(text))
    with open(os.path.join(folder, "run.par"), "w") as f:
        f.write("# " + name + "\nContour c.dat\n" + "".join(e + "\n" for e in extras)
                + ("NoDraw\n" if no_draw else "") + "Output run.inp\n")
    with open(os.path.join(folder, "args"), "w") as f:
        f.write("run.par\n")


def smooth_size(rng, lo, hi):
    """A smooth size function over [lo, hi]^2."""
    base, slope, bump = rng.uniform(0.08, 0.3), rng.uniform(-0.05, 0.05), rng.uniform(0, 0.5)
    cx, cy = rng.uniform(lo, hi), rng.uniform(lo, hi)

    def size(x, y):
        r = math.hypot(x - cx, y - cy) / (hi - lo)
        return max(0.03, base * (1 + slope * x) * (1 - bump * math.exp(-8 * r * r)))
    return size


def field_msh(rng, lo, hi, n):
    """A MSH 2.2 grid of n x n quads over [lo, hi]^2 with a smooth size per node."""
    return grid_msh(lo, hi, n, smooth_size(rng, lo, hi))


def field_grid(rng, lo, hi, n):
    """An n x n grid of quads over [lo, hi]^2 with a smooth size per node:
    the nodes (x, y), the quads' corner places and the sizes."""
    size = smooth_size(rng, lo, hi)
    step = (hi - lo) / n
    nodes = [(lo + i * step, lo + j * step) for j in range(n + 1) for i in range(n + 1)]
    quads = [(j * (n + 1) + i, j * (n + 1) + i + 1, (j + 1) * (n + 1) + i + 1, (j + 1) * (n + 1) + i)
             for j in range(n) for i in range(n)]
    return nodes, quads, [size(x, y) for x, y in nodes]


def grid_msh(lo, hi, n, size, fmt=num):
    """A MSH 2.2 grid of n x n quads over [lo, hi]^2 with size(x, y) per
    node; fmt writes a coordinate or a size."""
    step = (hi - lo) / n
    lines = ["$MeshFormat", "2.2 0 8", "$EndMeshFormat", "$Nodes", str((n + 1) ** 2)]
    sizes = []
    for j in range(n + 1):
        for i in range(n + 1):
            x, y = lo + i * step, lo + j * step
            lines.append(f"{j * (n + 1) + i + 1} {fmt(x)} {fmt(y)} 0")
            sizes.append(size(x, y))
    lines += ["$EndNodes", "$Elements", str(n * n)]
    for j in range(n):
        for i in range(n):
            a = j * (n + 1) + i + 1
            lines.append(f"{j * n + i + 1} 3 2 0 0 {a} {a + 1} {a + n + 2} {a + n + 1}")
    lines += ["$EndElements", "$NodeData", "1", '"size"', "1", "0", "3", "0", "1", str(len(sizes))]
    lines += [f"{k + 1} {fmt(v)}" for k, v in enumerate(sizes)]
    lines += ["$EndNodeData"]
    return "\n".join(lines) + "\n"


def field_msh41(nodes, quads, sizes):
    """The grid as MSH 4.1: one node block and one element block."""
    n, m = len(nodes), len(quads)
    lines = ["$MeshFormat", "4.1 0 8", "$EndMeshFormat", "$Nodes", f"1 {n} 1 {n}", f"2 1 0 {n}"]
    lines += [str(k + 1) for k in range(n)] + [f"{num(x)} {num(y)} 0" for x, y in nodes]
    lines += ["$EndNodes", "$Elements", f"1 {m} 1 {m}", f"2 1 3 {m}"]
    lines += [f"{k + 1} " + " ".join(str(c + 1) for c in q) for k, q in enumerate(quads)]
    lines += ["$EndElements", "$NodeData", "1", '"size"', "1", "0", "3", "0", "1", str(n)]
    lines += [f"{k + 1} {num(v)}" for k, v in enumerate(sizes)] + ["$EndNodeData"]
    return "\n".join(lines) + "\n"


def field_vtu(nodes, quads, sizes, encoding):
    """The grid as a .vtu: ASCII arrays, inline base64 ("binary") or raw
    appended ones, little-endian with 32-bit block headers."""
    points = [v for x, y in nodes for v in (x, y, 0.0)]
    arrays = [("Points", "Float64", "d", points, 3), ("connectivity", "Int32", "i", [c for q in quads for c in q], 1),
              ("offsets", "Int32", "i", [4 * (k + 1) for k in range(len(quads))], 1),
              ("types", "UInt8", "B", [9] * len(quads), 1), ("size", "Float64", "d", sizes, 1)]
    tags, blocks, at = {}, [], 0
    for name, kind, code, values, components in arrays:
        head = f'<DataArray type="{kind}" Name="{name}" NumberOfComponents="{components}"'
        data = struct.pack("<" + code * len(values), *values)
        block = struct.pack("<I", len(data)) + data
        if encoding == "ascii":
            text = " ".join(num(v) if code == "d" else str(v) for v in values)
            tags[name] = f'{head} format="ascii">{text}</DataArray>'
        elif encoding == "binary":
            tags[name] = f'{head} format="binary">{base64.b64encode(block).decode()}</DataArray>'
        else:
            tags[name] = f'{head} format="appended" offset="{at}"/>'
            blocks.append(block)
            at += len(block)
    xml = ('<?xml version="1.0"?>\n<VTKFile type="UnstructuredGrid" version="1.0" byte_order="LittleEndian" '
           f'header_type="UInt32">\n<UnstructuredGrid>\n<Piece NumberOfPoints="{len(nodes)}" '
           f'NumberOfCells="{len(quads)}">\n<PointData>{tags["size"]}</PointData>\n<Points>{tags["Points"]}</Points>\n'
           f'<Cells>{tags["connectivity"]}{tags["offsets"]}{tags["types"]}</Cells>\n</Piece>\n</UnstructuredGrid>\n')
    if encoding != "appended":
        return (xml + "</VTKFile>\n").encode()
    return (xml + '<AppendedData encoding="raw">\n_').encode() + b"".join(blocks) + b"\n</AppendedData>\n</VTKFile>\n"


def write_size_field_case(folder, rng):
    """A shape meshed over a solver's size field, with the size options."""
    os.makedirs(folder, exist_ok=True)
    kind = KINDS[rng.randrange(len(KINDS))]
    with open(os.path.join(folder, "c.dat"), "w") as f:
        f.write(contour(kind(rng)))
    with open(os.path.join(folder, "field.msh"), "w") as f:
        f.write(field_msh(rng, -5, 5, rng.randrange(4, 20)))
    with open(os.path.join(folder, "run.par"), "w") as f:
        f.write("# size field\nContour c.dat\nSubmesh field.msh\nOutput run.inp\n")
    args = rng.choice(["", "--size-scale 0.7 ", "--export-size --export run.msh --export run.vtu "])
    with open(os.path.join(folder, "args"), "w") as f:
        f.write(args + "run.par\n")


FIELD_FILES = {
    "field.msh": lambda g: field_msh41(*g).encode(),
    "ascii.vtu": lambda g: field_vtu(*g, "ascii"),
    "binary.vtu": lambda g: field_vtu(*g, "binary"),
    "appended.vtu": lambda g: field_vtu(*g, "appended"),
}


def write_field_file_case(folder, rng):
    """A shape meshed over a size field in MSH 4.1 or a .vtu of one of its
    encodings, named by its array at times, some with the size options."""
    os.makedirs(folder, exist_ok=True)
    kind = KINDS[rng.randrange(len(KINDS))]
    with open(os.path.join(folder, "c.dat"), "w") as f:
        f.write(contour(kind(rng)))
    name = rng.choice(sorted(FIELD_FILES))
    with open(os.path.join(folder, name), "wb") as f:
        f.write(FIELD_FILES[name](field_grid(rng, -5, 5, rng.randrange(4, 20))))
    field = rng.choice(["", " size"])
    with open(os.path.join(folder, "run.par"), "w") as f:
        f.write(f"# size field\nContour c.dat\nSubmesh {name}{field}\nOutput run.inp\n")
    args = rng.choice(["", "--size-scale 0.7 ", "--export-size --export run.msh --export run.vtu "])
    with open(os.path.join(folder, "args"), "w") as f:
        f.write(args + "run.par\n")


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


def write_polycrystal(folder, rng, no_draw):
    os.makedirs(folder, exist_ok=True)
    extras = rng.sample(OPTIONS, rng.randrange(0, 3))
    with open(os.path.join(folder, "c.dat"), "w") as f:
        f.write(polycrystal_text(rng))
    with open(os.path.join(folder, "run.par"), "w") as f:
        f.write("# polycrystal\nContour c.dat\n" + "".join(e + "\n" for e in extras)
                + ("NoDraw\n" if no_draw else "") + "Output run.inp\n")
    with open(os.path.join(folder, "args"), "w") as f:
        f.write("run.par\n")


def comb_points(teeth, width, gap, base, height):
    """A comb's outline, counter-clockwise from its base's left end: teeth
    of the width, gaps between, on a base; and its length."""
    length = teeth * width + (teeth - 1) * gap
    xy = [(0, 0), (length, 0)]
    x = length
    for t in range(teeth):
        xy += [(x, base + height), (x - width, base + height)]
        x -= width
        if t < teeth - 1:
            xy += [(x, base), (x - gap, base)]
            x -= gap
    return xy, length


def spiral_points(rng):
    """A strip wound 0.75 to 4 times round a unit circle: a long loop whose
    every chord but the short ones is blocked by the next turn."""
    turns, width = rng.uniform(0.75, 4), rng.uniform(0.1, 0.4)
    n = int(rng.uniform(10, 200) * turns)
    pitch = width * rng.uniform(1.5, 3)
    outer, inner = [], []
    for i in range(n + 1):
        a = 2 * math.pi * turns * i / n
        r = 1 + pitch * a / (2 * math.pi)
        outer.append(((r + width / 2) * math.cos(a), (r + width / 2) * math.sin(a)))
        inner.append(((r - width / 2) * math.cos(a), (r - width / 2) * math.sin(a)))
    return inner[::-1] + outer


def convex_points(rng):
    """3 to 2000 points at random angles on an ellipse."""
    n = int(round(math.exp(rng.uniform(math.log(3), math.log(2000)))))
    b = rng.uniform(0.1, 1)
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
    xy = [(math.cos(a), b * math.sin(a)) for a in angles]
    return [p for i, p in enumerate(xy) if i == 0 or math.dist(p, xy[i - 1]) > 1e-9]


def signed_area(xy):
    return sum(xy[i - 1][0] * xy[i][1] - xy[i][0] * xy[i - 1][1] for i in range(len(xy))) / 2


def small_shape(rng):
    """A spiral or a random convex polygon sized for about 1 to 1,000
    elements: one size, sizes graded by up to 1000:1 along x, or one vertex
    up to 10^12 times finer."""
    xy = (spiral_points if rng.random() < 0.6 else convex_points)(rng)
    h = math.sqrt(signed_area(xy) / math.exp(rng.uniform(0, math.log(1000))))
    mode, ratio = rng.choice(["one", "graded", "tiny"]), 10 ** rng.uniform(1, 3)
    if mode == "graded":
        # Sizes r^-t over t in [0, 1] ask for (r^2 - 1) / (2 ln r) times the elements.
        h *= math.sqrt((ratio * ratio - 1) / (2 * math.log(ratio)))
    x0, x1 = min(x for x, _ in xy), max(x for x, _ in xy)
    s = [h * ratio ** -((x - x0) / (x1 - x0)) if mode == "graded" else h for x, _ in xy]
    if mode == "tiny":
        s[rng.randrange(len(s))] = h * 10 ** -rng.uniform(1, 12)
    c = codes(rng, len(xy))
    # Nine digits: rounding to 6 decimals would make a tiny size 0.
    return [loop_text([(x, y, s[i], c[i]) for i, (x, y) in enumerate(xy)], [None] * len(xy),
                      lambda v: "%.9g" % v)]


def stacked_copies(rng):
    """2 to 10 copies of one shape, each drawn on top of the first."""
    return rng.choice([rectangle, arched, l_shape, star])(rng) * rng.randrange(2, 11)


def rectangle_over_half(rng):
    """A rectangle and one twice as wide over it, either first."""
    w, h = rng.uniform(0.5, 2), rng.uniform(0.5, 2)
    loops = [polygon(rng, [(0, 0), (w, 0), (w, h), (0, h)], max(w, h))[0],
             polygon(rng, [(0, 0), (2 * w, 0), (2 * w, h), (0, h)], max(w, h))[0]]
    return loops if rng.random() < 0.5 else loops[::-1]


def square_in_corner(rng):
    """A square in a corner of a larger one, or touching its side inside."""
    a = rng.uniform(1, 3)
    b = a * rng.uniform(0.2, 0.8)
    y = rng.choice([0, (a - b) / 2])
    loops = [polygon(rng, [(0, 0), (a, 0), (a, a), (0, a)], a)[0],
             polygon(rng, [(0, y), (b, y), (b, y + b), (0, y + b)], b)[0]]
    return loops if rng.random() < 0.5 else loops[::-1]


OVERLAP_KINDS = [stacked_copies, rectangle_over_half, square_in_corner]


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(seed)
    for k in range(count):
        # Every third case without drawing, which kirom-batch meshes as the
        # others; the choice takes nothing from rng, so the domains stay.
        write_case(os.path.join(out, f"gen{k:04d}"), rng, k % 3 == 2)
    # One digitized outline per 20 cases, from draws of their own, so that
    # the cases above stay what they were.
    outlines = random.Random(f"outline {seed}")
    for k in range(count // 20):
        write_case(os.path.join(out, f"outline{k:04d}"), outlines, k % 3 == 2, [outline])
    later = random.Random(f"later kinds {seed}")
    for k in range(count // 6):
        write_coded_case(os.path.join(out, f"codes{k:04d}"), later)
    added = random.Random(seed * 7919 + 1)
    for k in range(count // 8):
        write_case(os.path.join(out, f"add{k:04d}"), added, k % 3 == 2, ADDED_KINDS)
    # Size fields from a generator of their own, so the cases above stay.
    fields = random.Random(seed * 7919 + 17)
    for k in range(count // 10):
        write_size_field_case(os.path.join(out, f"field{k:04d}"), fields)
    drawn = random.Random(f"drawn kinds {seed}")
    for k in range(count // 3):
        write_drawn_case(os.path.join(out, f"drawn{k:04d}"), drawn, k % 3 == 2)
    grains = random.Random(seed * 1000003 + 34)
    for k in range(count // 8):
        write_polycrystal(os.path.join(out, f"poly{k:04d}"), grains, k % 3 == 2)
    fine = random.Random(f"fine outlines {seed}")
    for k in range(count // 10):
        write_case(os.path.join(out, f"fine{k:04d}"), fine, k % 3 == 2, [fine_outline])
    small = random.Random(f"small shapes {seed}")
    for k in range(count // 20):
        write_case(os.path.join(out, f"small{k:04d}"), small, k % 3 == 2, [small_shape])
    field_files = random.Random(f"field files {seed}")
    for k in range(count // 10):
        write_field_file_case(os.path.join(out, f"ffile{k:04d}"), field_files)
    overlaps = random.Random(f"overlaps {seed}")
    for k in range(count // 20):
        write_case(os.path.join(out, f"overlap{k:04d}"), overlaps, k % 3 == 2, OVERLAP_KINDS)


if __name__ == "__main__":
    main()
