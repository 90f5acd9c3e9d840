"""Meshes the L-shaped plate with sizes that follow its corner singularity,
then meshes it again from the first mesh's node sizes, as a solver's
adaptive loop would.

Run in this folder: PYTHONPATH=../build /usr/bin/python3 adapt.py
It writes adapt.vtu (the first mesh, with the size each node got) and
adapt_again.msh (the mesh made from adapt.vtu as the size field).
"""
import numpy

import kirom

H0 = 0.1    # the size one unit away from the re-entrant corner
R0 = 0.02   # below this distance the size stays that of R0
CORNER = (1.0, 1.0)

# The plate of lshape.dat: codes 1 and 2 on its bottom and left sides.
LSHAPE = [(0, 0, H0, 1), (2, 0, H0, 0), (2, 1, H0, 0), (1, 1, H0, 0), (1, 2, H0, 0), (0, 2, H0, 2)]


def singular_size(x, y):
    """h = H0 * max(r, R0)^(2/3), r the distance to the re-entrant corner."""
    r = numpy.hypot(x - CORNER[0], y - CORNER[1])
    return H0 * numpy.maximum(r, R0) ** (2.0 / 3.0)


first = kirom.mesh(domains=[LSHAPE], size=singular_size, options={"export_sizes": True})
first.write("adapt.vtu")
again = kirom.mesh(domains=[LSHAPE], submesh="adapt.vtu")
again.write("adapt_again.msh")
print(f"from the size function: {len(first.quads)} elements, valid: {first.valid}")
print(f"from adapt.vtu's node sizes: {len(again.quads)} elements, valid: {again.valid}")
