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

    def test_clockwise_list_inside_another_is_a_hole(self):
        square = [(-2, -2, 0.3, 1), (2, -2, 0.3, 1), (2, 2, 0.3, 1), (-2, 2, 0.3, 1)]
        circle = [(1, 0, 0.15, 2, -1), (0, -1, 0.15, 2, -1), (-1, 0, 0.15, 2, -1), (0, 1, 0.15, 2, -1)]
        m = kirom.mesh(domains=[square, circle])
        from_file = kirom.mesh("plate_with_hole.par")
        numpy.testing.assert_array_equal(m.points, from_file.points)
        numpy.testing.assert_array_equal(m.quads, from_file.quads)
        self.assertTrue(m.valid)
        self.assertEqual(set(m.domain), {1})
        self.assertEqual(sorted(m.boundary), [1, 2])
        # The hole's edges lie on its circle; no element covers its centre.
        for a, c in m.boundary[2].edges:
            for n in (a, c):
                self.assertAlmostEqual(numpy.hypot(*m.points[n]), 1, places=9)
        p = m.points[m.quads]
        area = 0.5 * (p[:, :, 0] * numpy.roll(p[:, :, 1], -1, axis=1)
                      - numpy.roll(p[:, :, 0], -1, axis=1) * p[:, :, 1]).sum(axis=1)
        self.assertTrue((area > 0).all())
        self.assertAlmostEqual(area.sum(), 16 - numpy.pi, delta=0.01 * (16 - numpy.pi))
        # Drawn the other way round, the circle is an inclusion: domain 2.
        both = kirom.mesh(domains=[square, [(1, 0, 0.15, 2, 1), (0, 1, 0.15, 2, 1), (-1, 0, 0.15, 2, 1),
                                            (0, -1, 0.15, 2, 1)]])
        self.assertEqual(set(both.domain), {1, 2})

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


if __name__ == "__main__":
    unittest.main()
