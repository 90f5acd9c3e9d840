"""Reads a mesh through meshio from its AVS UCD file, its MSH export and its
VTU export, and checks them against each other and against the contour dump
files.

    check_exports.py BASE [DUMP_FILE...]

BASE.inp, BASE.msh and BASE.vtu must hold the same points (the MSH and VTU
files exactly, the UCD file to its 7 decimals) and quadrilaterals in the
same order. For each dump file contour_C.dat, the lines tagged C in
the MSH file and the line cells with code C in the VTU file are exactly the
pairs of consecutive dump lines that are mesh edges, and there are as many
of them as the dump has lines less its chains. Prints one line per check
that fails and exits 1 if any did.
"""
import re
import sys

import meshio
import numpy

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def cells_of(mesh, kind):
    return numpy.concatenate([b.data for b in mesh.cells if b.type == kind] or [numpy.zeros((0, 2), int)])


def cell_data_of(mesh, name, kind):
    return numpy.concatenate([d for b, d in zip(mesh.cells, mesh.cell_data[name]) if b.type == kind])


def dump_lines(path):
    """The node numbers of a dump file, in order."""
    with open(path) as f:
        return [int(line.split()[0]) for line in f if line.strip()]


def main():
    base, dumps = sys.argv[1], sys.argv[2:]
    ucd = meshio.read(base + ".inp", file_format="avsucd")
    msh = meshio.read(base + ".msh")
    vtu = meshio.read(base + ".vtu")

    # The exports hold the coordinates exactly, the UCD file to 7 decimals.
    check(numpy.array_equal(msh.points, vtu.points), "points differ between MSH and VTU")
    for name, mesh in (("msh", msh), ("vtu", vtu)):
        check(mesh.points.shape == ucd.points.shape and
              numpy.all(numpy.abs(mesh.points - ucd.points) <= 5e-8 + 1e-15 * numpy.abs(ucd.points)),
              name + ": points are not those of the UCD file")
        check(numpy.array_equal(cells_of(mesh, "quad"), cells_of(ucd, "quad")),
              name + ": quads differ from the UCD file")

    msh_domain = cell_data_of(msh, "gmsh:physical", "quad")
    vtu_domain = cell_data_of(vtu, "domain", "quad")
    check(numpy.array_equal(msh_domain, vtu_domain), "domains differ between MSH and VTU")
    check(len(msh_domain) == 0 or msh_domain.min() >= 1, "an element without a domain")
    for name, (tag, dim) in msh.field_data.items():
        check(name == ("domain_%d" % tag if dim == 2 else "code_%d" % tag), "physical name " + name)

    # Node numbers from the UCD file's first column, by point index.
    with open(base + ".inp") as f:
        f.readline()
        node_count = int(f.readline().split()[0])
        numbers = [int(f.readline().split()[0]) for _ in range(node_count)]
    index_of = {n: i for i, n in enumerate(numbers)}
    quads = cells_of(ucd, "quad")
    mesh_edges = {frozenset((q[k], q[(k + 1) % 4])) for q in quads for k in range(4)}

    msh_lines = cells_of(msh, "line")
    msh_codes = cell_data_of(msh, "gmsh:physical", "line") if len(msh_lines) else numpy.zeros(0, int)
    vtu_lines = cells_of(vtu, "line")
    vtu_codes = cell_data_of(vtu, "code", "line") if len(vtu_lines) else numpy.zeros(0, int)
    check(numpy.array_equal(msh_lines, vtu_lines) and numpy.array_equal(msh_codes, vtu_codes),
          "coded edges differ between MSH and VTU")
    for path in dumps:
        code = int(re.search(r"contour_(\d+)\.dat$", path).group(1))
        nodes = [index_of[n] for n in dump_lines(path)]
        pairs = [(a, b) for a, b in zip(nodes, nodes[1:])]
        expected = [p for p in pairs if frozenset(p) in mesh_edges]
        chains = len(pairs) - len(expected) + 1 if nodes else 0
        got = [tuple(e) for e, c in zip(msh_lines, msh_codes) if c == code]
        check(got == expected, "code %d: edges %s, dump gives %s" % (code, got[:4], expected[:4]))
        check(len(got) == len(nodes) - chains, "code %d: %d edges for %d lines in %d chains"
              % (code, len(got), len(nodes), chains))

    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
