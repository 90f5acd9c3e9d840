#!/usr/bin/python3
"""KIROM and Gmsh side by side on five domains.

Usage: bench/side_by_side.py KIROM_BATCH [--sizes 1e4,1e5,1e6] [--threads N]
                             [--repeat R] [--keep DIR] [--no-gmsh]
                             [--cases square,graded,...]

Cases: the unit square; the L-shape [0,2]^2 minus [1,2]^2; the plate
[-1,1]^2 with a hole of radius 0.5, as four domains; a 4 x 1 rectangle graded
10:1; a 4 x 4 grid of unit domains with a linear size gradient. The vertex
sizes are scaled so that the ideal element count (the integral of 1/size^2
over the domain) is each of the given sizes. Both programs get the same
vertices and sizes. Runs are one process at a time, KIROM then Gmsh for each
case, interleaved; with --repeat the fastest wall time of the repeats counts.

Per case: elements, wall seconds, elements per second, bytes per element
(peak resident memory over elements), the Gmsh/KIROM wall-time ratio, and the
quality of both meshes, computed here in one way for both: mean and minimum
eta (per element the smallest corner mean ratio 2 det(e1, e2) / (|e1|^2 +
|e2|^2) of the two sides e1, e2 leaving a corner; 1 for a square) and the
minimum scaled Jacobian (per corner det(e1, e2) / (|e1| |e2|)). After the
last size, the cost exponent of each case and program: the slope of log
seconds over log elements from each size to the next and from the first to
the last (1 for a cost that grows as the element count).

--cases keeps the cases whose names start with the given words. Ten million
elements (--sizes 1e7) take a few seconds and about 3 GB per case for KIROM;
give --no-gmsh there, Gmsh takes hours.

Gmsh runs when it is on PATH (and --no-gmsh is not given); quality needs numpy and meshio (Debian's
python3-numpy and python3-meshio). The script reports and exits 0.
"""
import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

GMSH_OPTIONS = "Mesh.Algorithm=6;Mesh.RecombineAll=1;Mesh.RecombinationAlgorithm=2;"


# A domain is a list of (x, y, side) where side is the kind of the side that
# leaves the vertex: None for straight, or a signed arc radius.
def square():
    return [[(0, 0, None), (1, 0, None), (1, 1, None), (0, 1, None)]], lambda x, y: 1.0


def l_shape():
    return [[(0, 0, None), (2, 0, None), (2, 1, None), (1, 1, None), (1, 2, None),
             (0, 2, None)]], lambda x, y: 1.0


def holed_plate():
    c = 0.5 * math.sqrt(0.5)
    corners = [(1, -1), (1, 1), (-1, 1), (-1, -1)]
    hole = [(c, -c), (c, c), (-c, c), (-c, -c)]
    domains = []
    for i in range(4):
        j = (i + 1) % 4
        domains.append([(hole[i][0], hole[i][1], None), (corners[i][0], corners[i][1], None),
                        (corners[j][0], corners[j][1], None), (hole[j][0], hole[j][1], -0.5)])
    return domains, lambda x, y: 1.0


def graded():
    return [[(0, 0, None), (4, 0, None), (4, 1, None), (0, 1, None)]], \
        lambda x, y: 1.0 - 0.9 * x / 4


def grid():
    domains = []
    for j in range(4):
        for i in range(4):
            domains.append([(i, j, None), (i + 1, j, None), (i + 1, j + 1, None),
                            (i, j + 1, None)])
    return domains, lambda x, y: 1.0 + (x + y) / 4


CASES = [("square", square), ("L-shape", l_shape), ("plate with hole", holed_plate),
         ("graded", graded), ("4x4 grid", grid)]


def inside(domain, x, y):
    """Point in the polygon of the domain's vertices, corrected for arcs."""
    n = len(domain)
    hit = False
    for i in range(n):
        x0, y0, _ = domain[i]
        x1, y1, _ = domain[(i + 1) % n]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    for i in range(n):
        r = domain[i][2]
        if r is not None and math.hypot(x, y) < abs(r):
            return False
    return hit


def unit_count(domains, size):
    """Integral of 1/size^2 over the domains for unit scale (midpoint rule)."""
    total = 0.0
    for d in domains:
        xs = [p[0] for p in d]
        ys = [p[1] for p in d]
        steps = 400
        hx = (max(xs) - min(xs)) / steps
        hy = (max(ys) - min(ys)) / steps
        for a in range(steps):
            x = min(xs) + (a + 0.5) * hx
            for b in range(steps):
                y = min(ys) + (b + 0.5) * hy
                if inside(d, x, y):
                    total += hx * hy / size(x, y) ** 2
    return total


def contour_text(domains, size, h):
    lines = [str(len(domains)), "0"]
    for d in domains:
        lines.append(str(len(d)))
        for i, (x, y, _) in enumerate(d):
            lines.append(f"{x!r} {y!r} {h * size(x, y)!r} 0")
            if i > 0:
                lines += side_lines(d[i - 1][2])
        lines += side_lines(d[-1][2])
    return "\n".join(lines) + "\n"


def side_lines(side):
    return ["lin"] if side is None else ["arc", repr(side)]


def geo_text(domains, size, h):
    """The same domains for Gmsh: shared vertices and sides are one entity."""
    points, curves, out = {}, {}, []

    def point(x, y):
        key = (round(x, 12), round(y, 12))
        if key not in points:
            points[key] = len(points) + 1
            out.append(f"Point({points[key]}) = {{{x!r}, {y!r}, 0, {h * size(x, y)!r}}};")
        return points[key]

    centre = None
    surfaces = []
    for d in domains:
        loop = []
        for i, (x, y, side) in enumerate(d):
            nx, ny, _ = d[(i + 1) % len(d)]
            a, b = point(x, y), point(nx, ny)
            if (b, a) in curves:
                loop.append(-curves[(b, a)])
                continue
            tag = len(curves) + 1
            curves[(a, b)] = tag
            if side is None:
                out.append(f"Line({tag}) = {{{a}, {b}}};")
            else:
                if centre is None:
                    centre = 1000000
                    out.append(f"Point({centre}) = {{0, 0, 0, 1}};")
                out.append(f"Circle({tag}) = {{{a}, {centre}, {b}}};")
            loop.append(tag)
        k = len(surfaces) + 1
        out.append(f"Curve Loop({k}) = {{{', '.join(map(str, loop))}}};")
        out.append(f"Plane Surface({k}) = {{{k}}};")
        surfaces.append(k)
    return "\n".join(out) + "\n"


def run(command, cwd, program):
    """Wall seconds, peak resident bytes and status of one child process.

    The peak comes from /usr/bin/time, which forks from a small process: a
    child forked from this interpreter would count the interpreter's pages.
    The child's error stream goes to PROGRAM-console.txt in cwd (console_tail).
    """
    report = os.path.join(cwd, "time.txt")
    timed = os.path.exists("/usr/bin/time")
    if timed:
        command = ["/usr/bin/time", "-o", report, "-f", "%M"] + command
    start = time.monotonic()
    with open(os.path.join(cwd, f"{program}-console.txt"), "w") as console:
        child = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=console)
        _, status, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - start
    peak = usage.ru_maxrss * 1024
    if timed:
        with open(report) as f:
            peak = int(f.read().split()[-1]) * 1024
    return seconds, peak, os.waitstatus_to_exitcode(status)


def console_tail(cwd, program):
    """The last line the program's last run wrote to its error stream."""
    with open(os.path.join(cwd, f"{program}-console.txt"), errors="replace") as f:
        lines = [line.strip() for line in f if line.strip()]
    return lines[-1] if lines else ""


def kirom_counts(path):
    """Nodes and elements of a KIROM mesh file, from its second line."""
    with open(path) as f:
        f.readline()
        counts = f.readline().split()
    return int(counts[0]), int(counts[1])


def read_kirom(path, np):
    nodes, elements = kirom_counts(path)
    with open(path, "rb") as f:
        f.readline()
        f.readline()
        # Rows "number x y z", then "number 0 quad a b c d": numbers only
        # once the word is gone, parsed in one pass.
        rows = np.array(f.read().replace(b" quad", b"").split(), dtype=np.float64)
    table = rows[:4 * nodes].reshape(nodes, 4)
    corners = rows[4 * nodes:].reshape(elements, 6)[:, 2:].astype(np.int64)
    index = np.zeros(int(table[:, 0].max()) + 1, dtype=np.int64)
    index[table[:, 0].astype(np.int64)] = np.arange(nodes)
    return table[:, 1:3], index[corners]


def read_gmsh(path, np):
    import contextlib
    import io
    import meshio
    with contextlib.redirect_stdout(io.StringIO()):  # the reader's own chatter
        mesh = meshio.read(path)
    quads = [c.data for c in mesh.cells if c.type == "quad"]
    others = sum(len(c.data) for c in mesh.cells if c.type == "triangle")
    return mesh.points[:, :2], np.concatenate(quads), others


def quality(xy, quads, np):
    """Mean and minimum eta, minimum scaled Jacobian."""
    p = xy[quads]  # elements x 4 corners x 2
    e1 = np.roll(p, -1, axis=1) - p
    e2 = np.roll(p, 1, axis=1) - p
    det = e1[:, :, 0] * e2[:, :, 1] - e1[:, :, 1] * e2[:, :, 0]
    if det.sum() < 0:
        det = -det
    l1 = (e1 ** 2).sum(axis=2)
    l2 = (e2 ** 2).sum(axis=2)
    eta = (2 * det / (l1 + l2)).min(axis=1)
    jac = (det / np.sqrt(l1 * l2)).min(axis=1)
    return eta.mean(), eta.min(), jac.min()


def exponent(a, b):
    """Slope of log seconds over log elements from run a to run b."""
    if a[0] == b[0] or a[1] <= 0 or b[1] <= 0:
        return None
    return math.log(b[1] / a[1]) / math.log(b[0] / a[0])


def print_exponents(growth):
    """The cost exponent of every case and program measured at two sizes or more."""
    measured = {key: runs for key, runs in growth.items() if len(runs) > 1}
    if not measured:
        return
    print("cost exponent (slope of log seconds over log elements)")
    for (name, program), runs in measured.items():
        steps = [exponent(runs[i], runs[i + 1]) for i in range(len(runs) - 1)]
        whole = exponent(runs[0], runs[-1])
        text = " ".join(f"{x:5.2f}" if x is not None else "    -" for x in steps)
        overall = f"{whole:5.2f}" if whole is not None else "-"
        print(f"{name:16} {program:7} {runs[0][0]:9d} to {runs[-1][0]:9d}: {overall}"
              f"   by step: {text}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kirom")
    parser.add_argument("--sizes", default="1e4,1e5,1e6")
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--keep")
    parser.add_argument("--no-gmsh", action="store_true")
    parser.add_argument("--cases")
    args = parser.parse_args()
    cases = CASES
    if args.cases:
        words = args.cases.split(",")
        cases = [c for c in CASES if any(c[0].startswith(w) for w in words)]
    kirom = os.path.abspath(args.kirom)
    gmsh = None if args.no_gmsh else shutil.which("gmsh")
    try:
        import numpy as np
    except ImportError:
        np = None
    scratch = args.keep or tempfile.mkdtemp(prefix="kirom-side-")
    os.makedirs(scratch, exist_ok=True)
    print(f"KIROM -j {args.threads}; Gmsh -nt {args.threads}: {gmsh or 'not installed'}; "
          f"cpus {os.cpu_count()}, load {os.getloadavg()[0]:.1f}")
    print(f"{'case':16} {'ideal':>8} {'program':7} {'elements':>9} {'seconds':>8} "
          f"{'elem/s':>9} {'B/elem':>7} {'ratio':>6} {'mean eta':>8} {'min eta':>8} "
          f"{'min sJ':>7}")
    # (case, program) -> [(elements, seconds)] over the sizes, for the exponents.
    growth = {}
    for target in [float(s) for s in args.sizes.split(",")]:
        for name, make in cases:
            domains, size = make()
            h = math.sqrt(unit_count(domains, size) / target)
            folder = os.path.join(scratch, f"{name.replace(' ', '_')}-{int(target)}")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "c.dat"), "w") as f:
                f.write(contour_text(domains, size, h))
            with open(os.path.join(folder, "c.par"), "w") as f:
                f.write("Contour c.dat\nNoDraw\nOutput c.msh\n")
            with open(os.path.join(folder, "c.geo"), "w") as f:
                f.write(geo_text(domains, size, h))
            best = {}
            for _ in range(args.repeat):
                runs = [("KIROM", [kirom, "-j", str(args.threads), "c.par"])]
                if gmsh:
                    runs.append(("Gmsh", [gmsh, "c.geo", "-2", "-nt", str(args.threads),
                                          "-string", GMSH_OPTIONS, "-o", "g.msh"]))
                for program, command in runs:
                    measured = run(command, folder, program)
                    if program not in best or measured[0] < best[program][0]:
                        best[program] = measured
            rows = {}
            for program, (seconds, peak, status) in best.items():
                mesh = os.path.join(folder, "c.msh" if program == "KIROM" else "g.msh")
                row = {"seconds": seconds, "peak": peak, "status": status, "elements": 0}
                if status != 0:
                    row["error"] = console_tail(folder, program)
                if status == 0 and os.path.exists(mesh):
                    try:
                        if program == "KIROM":
                            row["elements"] = kirom_counts(mesh)[1]
                        if np is not None:
                            if program == "KIROM":
                                xy, quads = read_kirom(mesh, np)
                            else:
                                xy, quads, _ = read_gmsh(mesh, np)
                            row["elements"] = len(quads)
                            row["quality"] = quality(xy, quads, np)
                    except Exception as error:  # a reader problem is reported, not fatal
                        row["error"] = str(error)
                rows[program] = row
                if row["elements"]:
                    growth.setdefault((name, program), []).append((row["elements"], seconds))
            for program, row in rows.items():
                ratio = ""
                if program == "Gmsh" and "KIROM" in rows and row["status"] == 0:
                    ratio = f"{row['seconds'] / rows['KIROM']['seconds']:6.1f}"
                n = row["elements"]
                rate = f"{n / row['seconds']:9.0f}" if n else f"{'-':>9}"
                per = f"{row['peak'] / n:7.0f}" if n else f"{'-':>7}"
                q = row.get("quality")
                qual = (f"{q[0]:8.3f} {q[1]:8.3f} {q[2]:7.3f}" if q else
                        f"status {row['status']} {row.get('error', '')}")
                print(f"{name:16} {target:8.0e} {program:7} {n:9d} {row['seconds']:8.3f} "
                      f"{rate} {per} {ratio:>6} {qual}")
            sys.stdout.flush()
    print_exponents(growth)
    if not args.keep:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # the benchmark reports; it never fails a run
        print(f"side_by_side: {error}", file=sys.stderr)
    sys.exit(0)
