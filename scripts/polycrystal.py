"""Polycrystals: the unit square cut into the convex cells of a Voronoi
diagram of random seeds, one domain per cell (a grain).

Each vertex is computed once from what defines it (three seeds, two seeds
and a side of the square, or a corner), so the cells that meet there hold
bit-identical coordinates, and a side the cells share is the same pair of
points in both. Cells are counter-clockwise.

Used by scripts/gen-domains.py, bench/side_by_side.py and the polycrystal
test (tests/polycrystal).
"""
import math

# The sides of the square, as line numbers below zero, counter-clockwise
# from the bottom; a seed's bisector line is the seed's number.
BOTTOM, RIGHT, TOP, LEFT = -1, -2, -3, -4
SQUARE = [BOTTOM, RIGHT, TOP, LEFT]
# Where x or y is fixed on each side.
SIDE_LINE = {BOTTOM: ("y", 0.0), RIGHT: ("x", 1.0), TOP: ("y", 1.0), LEFT: ("x", 0.0)}


def seeds(rng, n):
    return [(rng.random(), rng.random()) for _ in range(n)]


def _circumcentre(a, b, c):
    bx, by = b[0] - a[0], b[1] - a[1]
    cx, cy = c[0] - a[0], c[1] - a[1]
    d = 2 * (bx * cy - by * cx)
    b2, c2 = bx * bx + by * by, cx * cx + cy * cy
    return (a[0] + (cy * b2 - by * c2) / d, a[1] + (bx * c2 - cx * b2) / d)


def _on_side(side, a, b):
    """The point of the side equidistant from seeds a and b."""
    axis, c = SIDE_LINE[side]
    if axis == "x":
        t = (b[0] * b[0] + b[1] * b[1] - a[0] * a[0] - a[1] * a[1] - 2 * c * (b[0] - a[0])) / (2 * (b[1] - a[1]))
        return (c, t)
    t = (b[0] * b[0] + b[1] * b[1] - a[0] * a[0] - a[1] * a[1] - 2 * c * (b[1] - a[1])) / (2 * (b[0] - a[0]))
    return (t, c)


class Diagram:
    def __init__(self, points):
        self.points = points
        self.vertices = {}

    def vertex(self, key):
        """The vertex where the lines of key meet: key is the sorted tuple of
        the seeds and square sides that define it."""
        found = self.vertices.get(key)
        if found is None:
            sides = [k for k in key if k < 0]
            near = [self.points[k] for k in key if k >= 0]
            if len(sides) >= 2:
                xs = [SIDE_LINE[s] for s in sides]
                found = (next(c for a, c in xs if a == "x"), next(c for a, c in xs if a == "y"))
            elif len(sides) == 1:
                found = _on_side(sides[0], near[0], near[1])
            else:
                found = _circumcentre(*near)
            self.vertices[key] = found
        return found

    def corner(self, i, a, b):
        return self.vertex(tuple(sorted({i, a, b})))

    def clip(self, i, lines, j):
        """Cell i's lines (vertex k between lines k - 1 and k) cut by the
        bisector of seeds i and j, keeping the side of i."""
        p, q = self.points[i], self.points[j]
        out = []
        for k in range(len(lines)):
            v = self.corner(i, lines[k - 1], lines[k])
            di = (v[0] - p[0]) ** 2 + (v[1] - p[1]) ** 2
            dj = (v[0] - q[0]) ** 2 + (v[1] - q[1]) ** 2
            out.append(dj < di)
        if not any(out):
            return lines
        n = len(lines)
        first = next(k for k in range(n) if out[k] and not out[k - 1])
        last = first
        while out[(last + 1) % n]:
            last = (last + 1) % n
        # Lines first .. last - 1 run between outside vertices and go; the
        # bisector takes their place.
        kept = [lines[(last + m) % n] for m in range(n - ((last - first) % n))]
        return kept + [j]


def cells(rng, n):
    """n random seeds and their cells clipped to the unit square: a list of
    counter-clockwise vertex lists, in seed order."""
    points = seeds(rng, n)
    diagram = Diagram(points)
    grid = max(1, int(math.sqrt(n)))
    h = 1.0 / grid
    buckets = {}
    for i, (x, y) in enumerate(points):
        buckets.setdefault((min(int(x * grid), grid - 1), min(int(y * grid), grid - 1)), []).append(i)
    result = []
    for i, (x, y) in enumerate(points):
        cx, cy = min(int(x * grid), grid - 1), min(int(y * grid), grid - 1)
        lines = list(SQUARE)
        ring = 0
        while ring <= grid:
            # Seeds of ring r are at least (r - 1) h away: their bisectors
            # pass beyond half of that.
            reach = max(math.hypot(v[0] - x, v[1] - y)
                        for v in (diagram.corner(i, lines[k - 1], lines[k]) for k in range(len(lines))))
            if (ring - 1) * h > 2 * reach:
                break
            near = []
            for gx in range(cx - ring, cx + ring + 1):
                for gy in range(cy - ring, cy + ring + 1):
                    if max(abs(gx - cx), abs(gy - cy)) == ring:
                        near.extend(buckets.get((gx, gy), []))
            near.sort(key=lambda j: ((points[j][0] - x) ** 2 + (points[j][1] - y) ** 2, j))
            for j in near:
                if j != i:
                    lines = diagram.clip(i, lines, j)
            ring += 1
        result.append([diagram.corner(i, lines[k - 1], lines[k]) for k in range(len(lines))])
    return result


def area(c):
    """The signed area of a vertex list, positive counter-clockwise."""
    return 0.5 * sum(c[k - 1][0] * c[k][1] - c[k][0] * c[k - 1][1] for k in range(len(c)))


def conforming(polygons, shortest):
    """True when every cell side not on the square's boundary is the side of
    exactly one other cell run the other way, no side is shorter than
    shortest, no two sides in a row are collinear, and every cell is
    counter-clockwise (merged short sides may leave a vertex a little
    reflex)."""
    seen = {}
    for c in polygons:
        if len(c) < 3 or area(c) <= 0:
            return False
        for k in range(len(c)):
            a, b, d = c[k - 1], c[k], c[(k + 1) % len(c)]
            if math.hypot(b[0] - a[0], b[1] - a[1]) < shortest:
                return False
            if (b[0] - a[0]) * (d[1] - b[1]) - (b[1] - a[1]) * (d[0] - b[0]) == 0:
                return False
            seen[(a, b)] = seen.get((a, b), 0) + 1
    for (a, b), times in seen.items():
        if times != 1:
            return False
        on_boundary = (a[0] == b[0] and a[0] in (0.0, 1.0)) or (a[1] == b[1] and a[1] in (0.0, 1.0))
        if not on_boundary and seen.get((b, a)) != 1:
            return False
    return True


def _sides_of_square(p):
    return {s for s, (axis, c) in SIDE_LINE.items() if p[0 if axis == "x" else 1] == c}


def merge_short_sides(polygons, shortest):
    """Every group of vertices joined by sides shorter than shortest becomes
    one vertex, in every cell: a corner of the square if the group holds one,
    else a vertex on the square's side if it holds one, else its least
    vertex. None when a group touches two sides of the square but holds no
    corner, or a cell is left with fewer than three vertices."""
    parent = {}

    def find(v):
        while parent.setdefault(v, v) != v:
            v = parent[v]
        return v

    for c in polygons:
        for k in range(len(c)):
            a, b = c[k - 1], c[k]
            if math.hypot(b[0] - a[0], b[1] - a[1]) < shortest:
                parent[find(a)] = find(b)
    groups = {}
    for v in list(parent):
        groups.setdefault(find(v), []).append(v)
    to = {}
    for members in groups.values():
        sides = set().union(*(_sides_of_square(v) for v in members))
        corners = [v for v in members if len(_sides_of_square(v)) == 2]
        on_side = [v for v in members if _sides_of_square(v)]
        if len(sides) > 1 and not corners:
            return None
        target = min(corners or on_side or members)
        for v in members:
            to[v] = target
    merged = []
    for c in polygons:
        out = []
        for v in c:
            v = to.get(v, v)
            if not out or out[-1] != v:
                out.append(v)
        while len(out) > 1 and out[0] == out[-1]:
            out.pop()
        if len(out) < 3:
            return None
        merged.append(out)
    return merged


def polycrystal(rng, n, shortest=0.0, rounding=None):
    """Cells of n grains, drawn again until they conform (after rounding the
    coordinates with rounding, when given): sides shorter than shortest
    merged away, every cell turning left at each vertex."""
    while True:
        polygons = cells(rng, n)
        if rounding:
            polygons = [[(rounding(x), rounding(y)) for x, y in c] for c in polygons]
        if shortest > 0:
            polygons = merge_short_sides(polygons, shortest)
        if polygons and conforming(polygons, shortest):
            return polygons


def contour_text(polygons, size, code=lambda point: 0, number=repr):
    """The contour file of the cells: size(point) and code(point) give every
    vertex's size and code (the same in every cell that meets there)."""
    lines = [str(len(polygons)), "0"]
    for c in polygons:
        lines.append(str(len(c)))
        for k, p in enumerate(c):
            lines.append(f"{number(p[0])} {number(p[1])} {number(size(p))} {code(p)}")
            if k > 0:
                lines.append("lin")
        lines.append("lin")
    return "\n".join(lines) + "\n"
