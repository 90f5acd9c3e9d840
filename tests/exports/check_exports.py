"""Reads a mesh through meshio from its AVS UCD file, its MSH export and its
VTU export, and checks them against each other.

    check_exports.py BASE

BASE.inp, BASE.msh and BASE.vtu must hold the same points (the MSH and VTU
files exactly, the UCD file to its 7 decimals), quadrilaterals in the same
order, the same domains and the same coded edges (check_coded_edges.py
checks those against the contour input). Prints one line per check that
fails and exits 1 if any did.
"""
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


def main():
    base = sys.argv[1]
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

    msh_lines = cells_of(msh, "line")
    msh_codes = cell_data_of(msh, "gmsh:physical", "line") if len(msh_lines) else numpy.zeros(0, int)
    vtu_lines = cells_of(vtu, "line")
    vtu_codes = cell_data_of(vtu, "code", "line") if len(vtu_lines) else numpy.zeros(0, int)
    check(numpy.array_equal(msh_lines, vtu_lines) and numpy.array_equal(msh_codes, vtu_codes),
          "coded edges differ between MSH and VTU")

    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
