"""Size fields from where users have them: a solver's mesh (.msh, .vtu) as
the submesh, the sizes of an export read back, one scale for every size,
and a size function of Python. The field files are written with meshio and
by hand (appended data), and the meshes judged by their edges and counts."""
import base64
import os
import shutil
import struct
import tempfile
import unittest

import numpy

import kirom

try:
    import meshio
except ImportError:  # the tests that need it skip
    meshio = None

EXAMPLES = os.path.join(os.environ["KIROM_SOURCE_DIR"], "examples")
SQUARE = [(0, 0, 0.1, 1), (1, 0, 0.1, 1), (1, 1, 0.1, 1), (0, 1, 0.1, 1)]
LSHAPE = [(0, 0, 0.1, 1), (2, 0, 0.1, 0), (2, 1, 0.1, 0), (1, 1, 0.1, 0), (1, 2, 0.1, 0), (0, 2, 0.1, 2)]


def grid_field(n, lo, hi, size):
    """Points and quads of an n x n grid over [lo, hi]^2, and size at the points."""
    g = numpy.linspace(lo, hi, n)
    x, y = numpy.meshgrid(g, g)
    points = numpy.c_[x.ravel(), y.ravel(), numpy.zeros(n * n)]
    quads = numpy.array([[j * n + i, j * n + i + 1, (j + 1) * n + i + 1, (j + 1) * n + i]
                         for j in range(n - 1) for i in range(n - 1)])
    return points, quads, size(points[:, 0], points[:, 1])


def appended_vtu(points, quads, size, encoding, byte_order="<", header="I", size_type=("Float64", "d")):
    """A .vtu with every array in the appended section, raw or base64."""
    offsets = numpy.arange(4, 4 * len(quads) + 1, 4)
    arrays = [("Points", "Float64", "d", points.ravel(), 3), ("connectivity", "Int64", "q", quads.ravel(), 1),
              ("offsets", "Int64", "q", offsets, 1), ("types", "UInt8", "B", numpy.full(len(quads), 9), 1),
              ("size", size_type[0], size_type[1], size, 1)]
    blocks, tags, at = [], {}, 0
    for name, vtk_type, code, values, components in arrays:
        data = struct.pack(byte_order + code * len(values), *values.tolist())
        head = struct.pack(byte_order + header, len(data))
        block = head + data if encoding == "raw" else base64.b64encode(head) + base64.b64encode(data)
        tags[name] = (f'<DataArray type="{vtk_type}" Name="{name}" NumberOfComponents="{components}" '
                      f'format="appended" offset="{at}"/>')
        blocks.append(block)
        at += len(block)
    order = "LittleEndian" if byte_order == "<" else "BigEndian"
    head_type = "UInt32" if header == "I" else "UInt64"
    xml = (f'<?xml version="1.0"?>\n<VTKFile type="UnstructuredGrid" version="1.0" byte_order="{order}" '
           f'header_type="{head_type}">\n<UnstructuredGrid>\n<Piece NumberOfPoints="{len(points)}" '
           f'NumberOfCells="{len(quads)}">\n<PointData>{tags["size"]}</PointData>\n<Points>{tags["Points"]}</Points>\n'
           f'<Cells>{tags["connectivity"]}{tags["offsets"]}{tags["types"]}</Cells>\n</Piece>\n</UnstructuredGrid>\n'
           f'<AppendedData encoding="{encoding}">\n_').encode()
    return xml + b"".join(blocks) + b"\n</AppendedData>\n</VTKFile>\n"


def edge_ratios(m, size):
    """Every mesh edge's length over the size field at its midpoint."""
    q = m.quads
    edges = numpy.unique(numpy.sort(numpy.concatenate([q[:, [0, 1]], q[:, [1, 2]], q[:, [2, 3]], q[:, [3, 0]]]),
                                    axis=1), axis=0)
    a, b = m.points[edges[:, 0]], m.points[edges[:, 1]]
    mid = (a + b) / 2
    return numpy.linalg.norm(a - b, axis=1) / size(mid[:, 0], mid[:, 1])


def ideal_count(size, inside, box, n=1201):
    """The integral of 1/h^2 over the domain, on an n x n grid of the box."""
    g = numpy.linspace(0, 1, n)
    x, y = numpy.meshgrid(box[0] + g * (box[2] - box[0]), box[1] + g * (box[3] - box[1]))
    keep = inside(x, y)
    return numpy.mean(keep / size(x, y) ** 2) * (box[2] - box[0]) * (box[3] - box[1])


def graded(x, y):
    return 0.03 + 0.1 * x


def bump(x, y):
    return 0.02 + 0.08 * numpy.minimum(1, numpy.hypot(x - 0.5, y - 0.5) / 0.4)


def corner_singularity(x, y):
    return 0.1 * numpy.maximum(numpy.hypot(x - 1, y - 1), 0.02) ** (2 / 3)


class InScratch(unittest.TestCase):
    def setUp(self):
        self.previous = os.getcwd()
        self.dir = tempfile.mkdtemp()
        os.chdir(self.dir)

    def tearDown(self):
        os.chdir(self.previous)
        shutil.rmtree(self.dir)


class SolverMeshes(InScratch):
    @unittest.skipIf(meshio is None, "needs meshio")
    def test_every_format_gives_the_same_mesh(self):
        points, quads, size = grid_field(13, -0.1, 1.1, graded)
        field = meshio.Mesh(points, [("quad", quads)], point_data={"size": size, "twice": 2 * size})
        meshio.write("a22.msh", field, file_format="gmsh22", binary=False)
        meshio.write("a41.msh", field, file_format="gmsh", binary=False)
        meshio.write("ascii.vtu", field, binary=False)
        meshio.write("binary.vtu", field, binary=True, compression=None)
        for name, data in [("raw.vtu", appended_vtu(points, quads, size, "raw")),
                           ("b64.vtu", appended_vtu(points, quads, size, "base64")),
                           ("big.vtu", appended_vtu(points, quads, size, "raw", ">", "Q", ("Float32", "f")))]:
            with open(name, "wb") as f:
                f.write(data)
        meshes = {name: kirom.mesh(domains=[SQUARE], submesh=name)
                  for name in ["a22.msh", "a41.msh", "ascii.vtu", "binary.vtu", "raw.vtu", "b64.vtu", "big.vtu"]}
        first = meshes["a22.msh"]
        self.assertTrue(first.valid)
        for name, m in meshes.items():
            with self.subTest(name=name):
                # Float32 sizes and the ASCII .vtu's twelve digits round the field a little.
                if name in ("ascii.vtu", "big.vtu"):
                    self.assertAlmostEqual(len(m.quads), len(first.quads), delta=len(first.quads) * 0.02)
                else:
                    numpy.testing.assert_array_equal(first.points, m.points)
                    numpy.testing.assert_array_equal(first.quads, m.quads)
        ratios = edge_ratios(first, graded)
        self.assertGreater(numpy.mean((ratios < 2 ** 0.5) & (ratios > 2 ** -0.5)), 0.9)
        # A field picked by name: twice the size, about a quarter of the elements.
        with open("pick.par", "w") as f:
            f.write("Contour c.cnt\nSubmesh ascii.vtu twice\n")
        with open("c.cnt", "w") as f:
            f.write("1\n0\n4\n0 0 0.1 1\n1 0 0.1 1\nlin\n1 1 0.1 1\nlin\n0 1 0.1 1\nlin\nlin\n")
        twice = kirom.mesh("pick.par")
        self.assertAlmostEqual(len(twice.quads) * 4 / len(first.quads), 1, delta=0.2)

    @unittest.skipIf(meshio is None, "needs meshio")
    def test_faults_of_a_field_file_name_the_file_and_node(self):
        points, quads, size = grid_field(5, -0.1, 1.1, graded)
        cases = []
        bad = size.copy()
        bad[7] = -1
        meshio.write("negative.msh", meshio.Mesh(points, [("quad", quads)], point_data={"size": bad}),
                     file_format="gmsh22", binary=False)
        cases.append(("negative.msh", "node 8: size -1 is not a positive number"))
        meshio.write("two.vtu", meshio.Mesh(points, [("quad", quads)], point_data={"a": size, "b": size}), binary=False)
        cases.append(("two.vtu", 'no point-data array named "size"'))
        meshio.write("zipped.vtu", meshio.Mesh(points, [("quad", quads)], point_data={"size": size}))
        cases.append(("zipped.vtu", "compressed arrays are not read"))
        meshio.write("none.msh", meshio.Mesh(points, [("quad", quads)]), file_format="gmsh22", binary=False)
        cases.append(("none.msh", "no $NodeData view of sizes"))
        with open("cut.msh", "w") as f:
            f.write("$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n3\n1 0 0 0\n")
        cases.append(("cut.msh", 'in "cut.msh": line 7: the file ends where a node should follow'))
        for name, text in cases:
            with self.subTest(name=name):
                with self.assertRaises(kirom.Error) as caught:
                    kirom.mesh(domains=[SQUARE], submesh=name)
                self.assertEqual(caught.exception.number, 9)
                self.assertIn(f'in "{name}"', caught.exception.context)
                self.assertIn(text, caught.exception.context)


class ExportedSizes(InScratch):
    @unittest.skipIf(meshio is None, "needs meshio")
    def test_an_export_read_back_meshes_to_the_same_count(self):
        for export in ("first.vtu", "first.msh"):
            with self.subTest(export=export):
                first = kirom.mesh(domains=[LSHAPE], size=corner_singularity, options={"export_sizes": True})
                first.write(export)
                sizes = meshio.read(export).point_data
                self.assertEqual(len(next(iter(sizes.values()))), len(first.points))
                again = kirom.mesh(domains=[LSHAPE], submesh=export)
                self.assertTrue(again.valid)
                self.assertAlmostEqual(len(again.quads) / len(first.quads), 1, delta=0.05)

    def test_without_the_option_the_exports_hold_no_sizes(self):
        m = kirom.mesh(domains=[SQUARE])
        self.assertNotIn("NodeData", m.write("a.msh") or open("a.msh").read())
        self.assertNotIn("PointData", m.write("a.vtu") or open("a.vtu").read())


class AdaptExample(InScratch):
    def test_the_example_meshes_twice_to_about_the_same_count(self):
        shutil.copy(os.path.join(EXAMPLES, "adapt.py"), self.dir)
        import runpy
        import contextlib
        import io
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            runpy.run_path("adapt.py", run_name="__main__")
        counts = [int(line.split(": ")[1].split()[0]) for line in printed.getvalue().splitlines()]
        self.assertEqual(len(counts), 2)
        self.assertAlmostEqual(counts[1] / counts[0], 1, delta=0.05)
        self.assertTrue(os.path.exists("adapt.vtu") and os.path.exists("adapt_again.msh"))


class SizeScale(unittest.TestCase):
    def test_half_the_sizes_four_times_the_elements(self):
        for par in ("plate.par", "lshape.par", "grid3x3.par", "frontal_plate.par"):
            with self.subTest(par=par):
                previous = os.getcwd()
                os.chdir(EXAMPLES)
                try:
                    whole = kirom.mesh(par, options={"mesh_file": ""})
                    half = kirom.mesh(par, options={"size_scale": 0.5})
                finally:
                    os.chdir(previous)
                self.assertTrue(half.valid)
                self.assertAlmostEqual(len(half.quads) / (4 * len(whole.quads)), 1, delta=0.1)

    def test_a_scale_of_one_changes_nothing_and_a_bad_one_is_refused(self):
        numpy.testing.assert_array_equal(kirom.mesh(domains=[SQUARE]).points,
                                         kirom.mesh(domains=[SQUARE], options={"size_scale": 1.0}).points)
        numpy.testing.assert_array_equal(kirom.mesh(domains=[SQUARE], size=0.05).points,
                                         kirom.mesh(domains=[SQUARE], size_scale=0.5).points)
        for bad in (0, -2, float("inf"), float("nan")):
            with self.assertRaises(ValueError):
                kirom.mesh(domains=[SQUARE], options={"size_scale": bad})


class SizeFunction(unittest.TestCase):
    CASES = [
        ("bump on the square", SQUARE, bump, lambda x, y: (x >= 0) & (x <= 1) & (y >= 0) & (y <= 1), (0, 0, 1, 1)),
        ("corner of the L", LSHAPE, corner_singularity, lambda x, y: ~((x > 1) & (y > 1)), (0, 0, 2, 2)),
    ]

    def test_edges_follow_the_function_and_the_count_its_integral(self):
        for name, domain, size, inside, box in self.CASES:
            with self.subTest(name=name):
                m = kirom.mesh(domains=[domain], size=size)
                self.assertTrue(m.valid)
                ratios = edge_ratios(m, size)
                self.assertGreaterEqual(numpy.mean((ratios <= 2 ** 0.5) & (ratios >= 2 ** -0.5)), 0.9)
                self.assertAlmostEqual(len(m.quads) / ideal_count(size, inside, box), 1, delta=0.15)

    def test_a_constant_function_is_a_size_and_bad_values_are_refused(self):
        constant = kirom.mesh(domains=[SQUARE], size=lambda x, y: 0.2)
        self.assertTrue(constant.valid)
        self.assertAlmostEqual(len(constant.quads), 25, delta=5)
        with self.assertRaises(ValueError) as caught:
            kirom.mesh(domains=[SQUARE], size=lambda x, y: x - 0.5)
        self.assertIn("is not a positive number", str(caught.exception))
        with self.assertRaises(TypeError):
            kirom.mesh(domains=[SQUARE], size=lambda x, y: "big")
        with self.assertRaises(ValueError):
            kirom.mesh("plate.par", size=bump)


if __name__ == "__main__":
    unittest.main()
