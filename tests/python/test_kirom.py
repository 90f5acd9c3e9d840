"""The Python module: the mesh of a parameter file and of domains in memory,
its arrays, boundary and exports, and errors as kirom.Error."""
import os
import shutil
import tempfile
import unittest

import numpy

import kirom

EXAMPLES = os.path.join(os.environ["KIROM_SOURCE_DIR"], "examples")

# The plate example's loop: straight sides, an arc of radius 2.5 on top.
PLATE = [(0, 0, 0.25, 1), (4, 0, 0.25, 2), (4, 2, 0.25, 2, 2.5), (0, 2, 0.25, 3)]


class InScratch(unittest.TestCase):
    def setUp(self):
        self.previous = os.getcwd()
        self.dir = tempfile.mkdtemp()
        for name in os.listdir(EXAMPLES):
            shutil.copy(os.path.join(EXAMPLES, name), self.dir)
        os.chdir(self.dir)

    def tearDown(self):
        os.chdir(self.previous)
        shutil.rmtree(self.dir)


class Mesh(InScratch):
    def test_parameter_file_and_domains_give_the_same_mesh(self):
        from_file = kirom.mesh("plate.par")
        from_memory = kirom.mesh(domains=[PLATE], options={"statistics": True, "mesh_file": "plate.inp"})
        numpy.testing.assert_array_equal(from_file.points, from_memory.points)
        numpy.testing.assert_array_equal(from_file.quads, from_memory.quads)
        self.assertEqual(from_file.console, from_memory.console)
        self.assertTrue(from_file.console.startswith(".. Mesh valid for the finite element method.\n"))
        self.assertIn("Element Distorsion:", from_file.console)
        self.assertIn("distortion", from_file.statistics)

    def test_arrays_and_boundary(self):
        m = kirom.mesh(domains=[PLATE])
        self.assertTrue(m.valid)
        self.assertEqual(m.points.shape[1], 2)
        self.assertEqual(m.quads.shape[1], 4)
        self.assertEqual(m.quads.min(), 0)
        self.assertLess(m.quads.max(), len(m.points))
        self.assertEqual(set(m.domain), {1})
        self.assertEqual(sorted(m.boundary), [1, 2, 3])
        edges = {tuple(sorted(e)) for q in m.quads for e in zip(q, numpy.roll(q, -1))}
        for code, b in m.boundary.items():
            self.assertEqual(b.edges.shape[1], 2)
            for a, c in b.edges:
                self.assertIn(tuple(sorted((a, c))), edges, code)
        # Counter-clockwise corners: positive shoelace area.
        p = m.points[m.quads]
        area = 0.5 * (p[:, :, 0] * numpy.roll(p[:, :, 1], -1, axis=1)
                      - numpy.roll(p[:, :, 0], -1, axis=1) * p[:, :, 1]).sum(axis=1)
        self.assertTrue((area > 0).all())

    def test_write_gives_the_batch_export(self):
        m = kirom.mesh("plate.par")
        m.write("library.msh")
        kirom.mesh("plate.par", options={"exports": ["batch.msh"]})
        with open("library.msh", "rb") as a, open("batch.msh", "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_errors_raise_kirom_error(self):
        with self.assertRaises(kirom.Error) as caught:
            kirom.mesh("missing.par")
        self.assertEqual(caught.exception.number, 8)
        self.assertIn("Error:     8", caught.exception.console)
        with self.assertRaises(kirom.Error):
            kirom.mesh(domains=[[]])
        with self.assertRaises(ValueError):
            kirom.mesh(domains=[PLATE], options={"smoothing": "sideways"})
        self.assertTrue(kirom.mesh(domains=[PLATE]).valid)


SQUARE = [(0, 0, 0.25, 1), (1, 0, 0.25, 2), (1, 1, 0.25, 3), (0, 1, 0.25, 4)]


class Ring:
    """A polygon ring as geometry libraries give it: closed coordinates."""

    def __init__(self, points):
        self.coords = list(points) + [points[0]]


class Polygon:
    def __init__(self, exterior, interiors=()):
        self.exterior = Ring(exterior)
        self.interiors = [Ring(i) for i in interiors]


class Misuse(unittest.TestCase):
    """Each wrong call raises before any work, naming the place."""

    CASES = [
        # (arguments, exception, text in the message)
        (dict(), ValueError, "nothing to mesh"),
        (dict(domains=[]), ValueError, "domains: no domain to mesh"),
        (dict(domains="abc"), TypeError, "domains: expected a list of domains"),
        (dict(domains=[SQUARE, SQUARE[:3] + ["a"]]), TypeError,
         "domains[1][3]: expected (x, y, size[, code[, radius]]), got 'a'"),
        (dict(domains=[[(0, 0)] + SQUARE[1:]]), TypeError, "domains[0][0]: expected (x, y, size"),
        (dict(domains=[[(0, "0", 0.25, 1)] + SQUARE[1:]]), TypeError, "domains[0][0]"),
        (dict(domains=[[(x, y, s, 1.5) for x, y, s, _ in SQUARE]]), ValueError,
         "domains[0][0]: code 1.5 is not a whole number from 0 to 255"),
        (dict(domains=[[(x, y, s, 2 ** 40) for x, y, s, _ in SQUARE]]), ValueError, "domains[0][0]: code"),
        (dict(domains=[[(x, y, s, 256) for x, y, s, _ in SQUARE]]), ValueError,
         "domains[0][0]: code 256 is not a whole number from 0 to 255"),
        (dict(domains=[SQUARE], options={"threads": "x"}), TypeError,
         "options['threads']: expected a whole number, got 'x'"),
        (dict(domains=[SQUARE], options={"threads": 10 ** 6}), ValueError, "threads: expected a whole number from 1 to 1024"),
        (dict(domains=[SQUARE], options={"threads": 0}), ValueError, "threads"),
        (dict(domains=[SQUARE], options={"threads": -1}), ValueError, "threads"),
        (dict(domains=[SQUARE], options={"threads": 10 ** 30}), ValueError, "options['threads']: "),
        (dict(domains=[SQUARE], options={"frontal_layers": -1}), ValueError, "frontal_layers"),
        (dict(domains=[SQUARE], options={"frontal_layers": 10 ** 9}), kirom.Error, "Too many functions"),
        (dict(domains=[SQUARE], options={"exports": ["x.abc"]}), ValueError, 'exports: expected a name ending in .msh'),
        (dict(domains=[SQUARE], options={"exports": "a.msh"}), TypeError, "options['exports']"),
        (dict(domains=[SQUARE], options={"max_elements": 0}), ValueError, "options['max_elements']"),
        (dict(domains=[SQUARE], options={"statistics": 1}), TypeError, "options['statistics']: expected True or False"),
        (dict(domains=[SQUARE], options={"mesh_file": "a.inp\nFrontal"}), ValueError, "mesh_file"),
        (dict(domains=[SQUARE], options={"colour": 1}), ValueError, "options['colour']: no such option"),
        (dict(domains=[SQUARE], options={"smoothing": "sideways"}), ValueError, "'sideways' is none of"),
        (dict(domains=[SQUARE], options=[1]), TypeError, "options: expected a dict"),
        (dict(domains=[Polygon([(0, 0), (1, 0), (1, 1)])]), ValueError, "domains[0]: a polygon takes its element size"),
        (dict(domains=[SQUARE], size=-1), ValueError, "size: -1 is not a positive number"),
        (dict(domains=[SQUARE], size="big"), TypeError, "size: expected a number"),
        (dict(contour_files="c.dat"), TypeError, "contour_files: expected a list of file names"),
    ]

    def test_each_case_raises_with_its_place(self):
        for arguments, exception, text in self.CASES:
            with self.subTest(arguments=str(arguments)[:60]):
                with self.assertRaises(exception) as caught:
                    kirom.mesh(**arguments)
                self.assertIn(text, str(caught.exception))

    def test_every_option_is_listed_with_its_default(self):
        for name in ("threads = 1", "max_elements = 50000000", "statistics = False", "numbering = 'standard'"):
            self.assertIn(name, kirom.mesh.__doc__)

    def test_version(self):
        self.assertRegex(kirom.__version__, r"^[0-9]+\.[0-9]+")


class OtherDomainForms(unittest.TestCase):
    def test_numpy_arrays_mesh_as_lists(self):
        as_list = kirom.mesh(domains=[SQUARE])
        for rows in (numpy.array(SQUARE, dtype=float), numpy.array(SQUARE, dtype=numpy.float32)):
            m = kirom.mesh(domains=[rows])
            numpy.testing.assert_array_equal(as_list.points, m.points)
            numpy.testing.assert_array_equal(as_list.quads, m.quads)
        arc = numpy.array([(0, 0, 0.25, 1, 0.6), (1, 0, 0.25, 1), (1, 1, 0.25, 1), (0, 1, 0.25, 1)], dtype=object)
        self.assertTrue(kirom.mesh(domains=[arc]).valid)

    def test_a_polygon_is_its_exterior_with_one_size(self):
        m = kirom.mesh(domains=[Polygon([(0, 0), (2, 0), (2, 1), (0, 1)])], size=0.25)
        self.assertTrue(m.valid)
        self.assertEqual(sorted(m.boundary), [1])
        listed = kirom.mesh(domains=[[(0, 0, 0.25, 1), (2, 0, 0.25, 1), (2, 1, 0.25, 1), (0, 1, 0.25, 1)]])
        numpy.testing.assert_array_equal(listed.points, m.points)

    def test_a_size_replaces_every_vertex_size(self):
        fine = kirom.mesh(domains=[SQUARE], size=0.1)
        self.assertGreater(len(fine.quads), len(kirom.mesh(domains=[SQUARE]).quads))


if __name__ == "__main__":
    unittest.main()
