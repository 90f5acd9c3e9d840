"""Checks the coded edges and the domains of an MSH export, read by meshio,
against the contour input as drawn (not against the dump files).

    check_coded_edges.py PARAMETER_FILE MSH_FILE

The parameter file's Contour lines name the contour files; QuietContours
and FixContours say whether shared sides keep their nodes on the side.
Checked:
- every line element's two nodes lie on one contour side whose code is its
  tag (for a shared side: the code of the first copy drawn, or the other's
  when that is 0);
- every boundary edge of the quadrilaterals on an unshared side of code
  c > 0 is a line element tagged c, and no other boundary edge is one;
- every interior edge is a line element only on a shared side with a code,
  and there with that code: geometrically where the shared sides' nodes stay
  on them (QuietContours), else as the edges between the elements of the two
  domains of the one side they share;
- every quadrilateral's tag is the domain whose loop holds its centre (next
  to stitched sides, whose nodes the smoothing moves, a domain within the
  element's own size of it).
Prints one line per failed check and exits 1 if any did.
"""
import math
import os
import sys
from collections import Counter

import meshio
import numpy


class Side:
    def __init__(self, domain, index, a, b, code, radius):
        self.domain, self.index, self.a, self.b, self.code, self.radius = domain, index, a, b, code, radius
        self.twin = None

    def contains(self, p, tol):
        ax, ay = self.a
        bx, by = self.b
        dx, dy = bx - ax, by - ay
        chord = math.hypot(dx, dy)
        if self.radius is None:
            if chord == 0:
                return math.hypot(p[0] - ax, p[1] - ay) <= tol
            t = ((p[0] - ax) * dx + (p[1] - ay) * dy) / (chord * chord)
            off = abs((p[0] - ax) * dy - (p[1] - ay) * dx) / chord
            return off <= tol and -tol / chord <= t <= 1 + tol / chord
        # The arc is the one on the side of the chord away from its centre,
        # which lies left of the chord for a positive radius.
        r = abs(self.radius)
        h = math.sqrt(max(r * r - chord * chord / 4, 0))
        sign = 1 if self.radius > 0 else -1
        cx = (ax + bx) / 2 - sign * dy / chord * h
        cy = (ay + by) / 2 + sign * dx / chord * h
        if abs(math.hypot(p[0] - cx, p[1] - cy) - r) > tol:
            return False
        side_of = lambda q: (q[0] - ax) * dy - (q[1] - ay) * dx
        return side_of(p) * side_of((cx, cy)) <= tol * chord


def read_contours(parameter_file):
    folder = os.path.dirname(parameter_file)
    names, quiet, fixed = [], False, False
    with open(parameter_file) as f:
        for line in f:
            word = line.split()[0] if line.split() else ""
            if word.startswith("Cont"):
                names.append(line.split()[1])
            elif word.startswith("Quie"):
                quiet = True
            elif word.startswith("FixC"):
                fixed = True
    domains = []
    for name in names:
        with open(os.path.join(folder, name)) as f:
            lines = [l.strip() for l in f]
        at = 2
        for _ in range(int(lines[0])):
            n = int(lines[at])
            at += 1
            vertices, kinds = [], []
            for i in range(n):
                x, y, _size, *rest = lines[at].split()
                vertices.append((float(x), float(y), int(rest[0]) & 0xff if rest else 0))
                at += 1
                if i > 0:
                    at = read_kind(lines, at, kinds)
            at = read_kind(lines, at, kinds)
            domains.append((vertices, kinds))
    return domains, quiet and not fixed, fixed


def read_kind(lines, at, kinds):
    if at < len(lines) and lines[at].startswith("arc"):
        kinds.append(float(lines[at + 1]))
        return at + 2
    kinds.append(None)
    return at + 1 if at < len(lines) else at


def make_sides(domains, fixed, tol):
    sides = []
    for d, (vertices, kinds) in enumerate(domains, 1):
        n = len(vertices)
        for i in range(n):
            a, b = vertices[i], vertices[(i + 1) % n]
            sides.append(Side(d, i, a[:2], b[:2], a[2], kinds[i]))
    if not fixed:
        for i, s in enumerate(sides):
            for t in sides[i + 1:]:
                if s.twin or t.twin or (s.radius is None) != (t.radius is None):
                    continue
                if s.radius is not None and abs(s.radius + t.radius) > 1e-9:
                    continue
                if math.dist(s.a, t.b) <= tol and math.dist(s.b, t.a) <= tol:
                    s.twin, t.twin = t, s
    return sides


def shared_code(s):
    first, second = (s, s.twin) if (s.domain, s.index) < (s.twin.domain, s.twin.index) else (s.twin, s)
    return first.code or second.code


def inside(vertices, p):
    hit = False
    n = len(vertices)
    for i in range(n):
        (x0, y0, _), (x1, y1, _) = vertices[i], vertices[(i + 1) % n]
        if (y0 > p[1]) != (y1 > p[1]) and p[0] < x0 + (p[1] - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def distance(vertices, p):
    """From p to the polygon's sides."""
    best = math.inf
    n = len(vertices)
    for i in range(n):
        (ax, ay), (bx, by) = vertices[i][:2], vertices[(i + 1) % n][:2]
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy))
    return best


def cells_of(mesh, kind):
    blocks = [(b.data, d) for b, d in zip(mesh.cells, mesh.cell_data["gmsh:physical"]) if b.type == kind]
    if not blocks:
        return numpy.zeros((0, 4 if kind == "quad" else 2), int), numpy.zeros(0, int)
    return numpy.concatenate([b for b, _ in blocks]), numpy.concatenate([d for _, d in blocks])


def main():
    parameter_file, msh_file = sys.argv[1], sys.argv[2]
    failures = []
    domains, quiet, fixed = read_contours(parameter_file)
    xy = [(x, y) for vertices, _ in domains for x, y, _ in vertices]
    extent = max(max(abs(c) for p in xy for c in p), 1e-300)
    tol = 1e-9 * extent
    sides = make_sides(domains, fixed, tol)
    mesh = meshio.read(msh_file)
    points = mesh.points[:, :2]
    quads, quad_tags = cells_of(mesh, "quad")
    lines, line_tags = cells_of(mesh, "line")

    uses = Counter(frozenset((q[k], q[(k + 1) % 4])) for q in quads for k in range(4))
    domains_of_edge = {}
    for q, tag in zip(quads, quad_tags):
        for k in range(4):
            domains_of_edge.setdefault(frozenset((q[k], q[(k + 1) % 4])), []).append(int(tag))

    def sides_of(edge):
        p, q = (points[i] for i in edge)
        return [s for s in sides if s.contains(p, tol) and s.contains(q, tol)]

    def expected_code(edge):
        if uses[edge] == 1:
            # Domains that are not joined have sides in the same place: the
            # edge is on its own element's.
            own = domains_of_edge[edge][0]
            codes = {s.code for s in sides_of(edge) if not s.twin and (not fixed or s.domain == own)}
            return max(codes) if codes else 0
        if quiet:
            codes = {shared_code(s) for s in sides_of(edge) if s.twin}
            return max(codes) if codes else 0
        # The shared sides' nodes moved into the mesh: the edge is on the side
        # between the two domains that the side's two copies belong to.
        pair = sorted(domains_of_edge[edge])
        codes = {shared_code(s) for s in sides if s.twin and sorted((s.domain, s.twin.domain)) == pair}
        return max(codes) if len(codes) == 1 else 0

    exported = Counter()
    for line, tag in zip(lines, line_tags):
        edge = frozenset(line)
        exported[edge] += 1
        if edge not in uses:
            failures.append("line %s is no edge of the quadrilaterals" % list(line))
            continue
        if uses[edge] == 1 or quiet:
            on = [s for s in sides_of(edge) if not fixed or s.domain == domains_of_edge[edge][0]]
            ok = any((shared_code(s) if s.twin else s.code) == tag for s in on)
            if not ok:
                failures.append("line %s tag %d: on sides with codes %s" % (
                    [tuple(points[i]) for i in line], tag, [shared_code(s) if s.twin else s.code for s in on]))
        elif expected_code(edge) != tag:
            failures.append("interface line %s tag %d, expected %d" % (
                [tuple(points[i]) for i in line], tag, expected_code(edge)))
    for edge, count in exported.items():
        if count > 1:
            failures.append("edge %s exported %d times" % (sorted(edge), count))
    expected_counts, got_counts = Counter(), Counter(int(t) for t in line_tags)
    for edge in uses:
        code = expected_code(edge)
        if code:
            expected_counts[code] += 1
            if edge not in exported:
                failures.append("edge %s of code %d not exported" % ([tuple(points[i]) for i in edge], code))
    if expected_counts != got_counts:
        failures.append("edges per code %s, expected %s" % (dict(got_counts), dict(expected_counts)))

    straight = all(k is None for _, kinds in domains for k in kinds)
    for q, tag in zip(quads, quad_tags):
        if len(domains) == 1 or not straight:
            if len(domains) == 1 and tag != 1:
                failures.append("quad tag %d in a single domain" % tag)
            continue
        centre = points[q].mean(axis=0)
        holders = [d for d, (vertices, _) in enumerate(domains, 1) if inside(vertices, centre)]
        if not holders or tag in holders:
            continue
        # Stitched sides' nodes move with the smoothing: an element along one
        # may reach into the next domain, but not farther than its own size.
        reach = max(math.dist(points[a], points[b]) for a in q for b in q)
        if fixed or quiet or not 1 <= tag <= len(domains) or distance(domains[tag - 1][0], centre) > reach:
            failures.append("quad at %s tagged %d, drawn in %s" % (tuple(centre), tag, holders))

    for line in failures[:20]:
        print(line)
    if len(failures) > 20:
        print("... %d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
