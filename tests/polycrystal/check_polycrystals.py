#!/usr/bin/python3
"""Meshes random polycrystals with kirom-batch and checks each mesh on its own.

Usage: check_polycrystals.py KIROM_BATCH

Cases: 2 to 300 grains (scripts/polycrystal.py) at one size or a size per
vertex, coarse or (up to 40 grains) fine, some with codes on the square's sides, at one and at eight threads.
Each run must end with status 0, and its MSH export must be a mesh of the
square whose grains are its domains:
- every element turns left at every corner;
- every edge is used once in each direction, but for the edges of the
  square's boundary, which run once along it and cover each side of the
  square from 0 to 1 end to end (their lengths add up to 4);
- every edge between elements of two domains lies on a side that the two
  grains share, and the edges on each shared side add up to its length, so
  that every grain boundary is an interface of the mesh;
- the elements of each domain cover its grain (equal areas).
The runs keep the grain boundaries' nodes where they are (QuietContours).
The last two checks are left out where the mesh repair ran: it may remesh
an element together with a neighbour across a grain boundary.
Prints one line per case and "N passed, N failed".
"""
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import polycrystal  # noqa: E402


def read_msh(path):
    nodes, quads = {}, []
    with open(path) as f:
        lines = f.read().split("\n")
    k = lines.index("$Nodes")
    for line in lines[k + 2:k + 2 + int(lines[k + 1])]:
        n, x, y, _ = line.split()
        nodes[int(n)] = (float(x), float(y))
    k = lines.index("$Elements")
    for line in lines[k + 2:k + 2 + int(lines[k + 1])]:
        f = [int(v) for v in line.split()]
        if f[1] == 3:
            quads.append((f[3], f[3 + f[2]:3 + f[2] + 4]))
    return nodes, quads


def on_segment(p, a, b, tolerance):
    """Whether p lies on the segment a-b, within tolerance."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (length * length)
    off = abs((p[0] - a[0]) * dy - (p[1] - a[1]) * dx) / length
    return -1e-12 <= t <= 1 + 1e-12 and off <= tolerance


def faults(cells, nodes, quads, interfaces):
    found = []
    edges = {}
    area = [0.0] * (len(cells) + 1)
    for domain, corners in quads:
        pts = [nodes[c] for c in corners]
        for k in range(4):
            a, p, b = pts[k - 1], pts[k], pts[(k + 1) % 4]
            if (p[0] - a[0]) * (b[1] - p[1]) - (p[1] - a[1]) * (b[0] - p[0]) <= 0:
                found.append(f"element of domain {domain} turns right or not at all at {p}")
            key = (corners[k], corners[(k + 1) % 4])
            if key in edges:
                found.append(f"edge {key} used twice the same way")
            edges[key] = domain
        area[domain] += polycrystal.area(pts)
    # Grain sides shared by two grains, with the length of mesh edge found on each.
    shared = {}
    for g, c in enumerate(cells, 1):
        for k in range(len(c)):
            shared.setdefault(frozenset((c[k - 1], c[k])), []).append(g)
    covered = {side: 0.0 for side, grains in shared.items() if len(grains) == 2}
    boundary = {s: [] for s in polycrystal.SQUARE}
    for (u, v), domain in edges.items():
        p, q = nodes[u], nodes[v]
        length = math.hypot(q[0] - p[0], q[1] - p[1])
        other = edges.get((v, u))
        if other is None:
            sides = polycrystal._sides_of_square(p) & polycrystal._sides_of_square(q)
            if len(sides) != 1:
                found.append(f"boundary edge {p} {q} not on a side of the square")
                continue
            axis, _ = polycrystal.SIDE_LINE[next(iter(sides))]
            i = 1 if axis == "x" else 0
            boundary[next(iter(sides))].append((min(p[i], q[i]), max(p[i], q[i]), length))
        elif interfaces and other != domain and domain < other:
            side = next((s for s in covered if set(shared[s]) == {domain, other}
                         and all(on_segment(r, *tuple(s), 1e-12) for r in (p, q))), None)
            if side is None:
                found.append(f"edge {p} {q} between domains {domain} and {other} on no side they share")
            else:
                covered[side] += length
    for side, spans in boundary.items():
        spans.sort()
        ends = [0.0] + [e for s in spans for e in (s[0], s[1])] + [1.0]
        if any(ends[2 * k] != ends[2 * k + 1] for k in range(len(ends) // 2)):
            found.append(f"side {side} of the square not covered end to end")
    perimeter = sum(s[2] for spans in boundary.values() for s in spans)
    if abs(perimeter - 4) > 1e-12:
        found.append(f"boundary edges add up to {perimeter!r}")
    if not interfaces:
        return found
    for side, length in covered.items():
        a, b = tuple(side)
        if abs(length - math.hypot(b[0] - a[0], b[1] - a[1])) > 1e-12:
            found.append(f"grain side {a} {b}: edges along it add up to {length!r}")
    for g, c in enumerate(cells, 1):
        if abs(area[g] - polycrystal.area(c)) > 1e-12:
            found.append(f"domain {g} has elements of area {area[g]!r}, its grain {polycrystal.area(c)!r}")
    return found


def main():
    batch = sys.argv[1]
    rng = random.Random(34)
    passed = failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for case in range(24):
            n = [2, 3, 5, 8, 13, 40, 100, 300][case % 8]
            width = 1 / math.sqrt(n)
            cells = polycrystal.polycrystal(rng, n, shortest=0.1 * width)
            # Finer meshes, which the repair touches less, on the smaller cases.
            lo, hi = (0.06, 0.12) if case % 8 < 6 and case >= 8 else (0.15, 0.4)
            one = rng.uniform(lo, hi) * width
            sizes = {p: rng.uniform(lo, hi) * width for c in cells for p in sorted(c)}
            size = (lambda p: one) if case % 3 == 0 else sizes.get
            codes = {p: rng.choice([0, 1, 2]) for c in cells for p in sorted(c)}
            code = (lambda p: 0) if case % 2 == 0 else codes.get
            with open(os.path.join(folder, "c.dat"), "w") as f:
                f.write(polycrystal.contour_text(cells, size, code))
            with open(os.path.join(folder, "run.par"), "w") as f:
                f.write("Contour c.dat\nQuietContours\nNoDraw\n")
            threads = "8" if case % 4 >= 2 else "1"
            run = subprocess.run([batch, "-j", threads, "--export", "m.msh", "run.par"], cwd=folder,
                                 capture_output=True, text=True)
            repaired = " .. Mesh repair:" in run.stderr
            found = [f"status {run.returncode}: {run.stderr[-300:]}"] if run.returncode != 0 else \
                faults(cells, *read_msh(os.path.join(folder, "m.msh")), not repaired)
            name = f"case {case}: {n} grains, -j {threads}" + (", repaired" if repaired else "")
            if found:
                failed += 1
                print(f"{name}: FAILED\n  " + "\n  ".join(found[:10]))
            else:
                passed += 1
                print(f"{name}: ok")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
