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

    def test_faults_of_domains_name_their_place_in_the_list(self):
        square = [(0, 0, 0.25, 0), (1, 0, 0.25, 0), (1, 1, 0.25, 0), (0, 1, 0.25, 0)]
        bow_tie = [(3, 0, 0.25, 0), (4, 1, 0.25, 0), (4, 0, 0.25, 0), (3, 1, 0.25, 0)]
        with self.assertRaises(kirom.Error) as caught:
            kirom.mesh(domains=[square, bow_tie], options={"draw": False})
        self.assertEqual(caught.exception.number, 9)
        self.assertEqual(caught.exception.context, "  in domains[1][0]: domain 2, side from vertex 0 to vertex 1 "
                         "crosses side from vertex 2 to vertex 3 at (3.5, 0.5)")


    def test_nothing_to_mesh_is_a_value_error(self):
        for call in (lambda: kirom.mesh(), lambda: kirom.mesh(domains=[]),
                     lambda: kirom.mesh(contour_files=[]), lambda: kirom.mesh(submesh="plate.sub")):
            with self.assertRaises(ValueError):
                call()
        os.mkdir("folder.par")
        with self.assertRaises(kirom.Error) as caught:
            kirom.mesh("folder.par")
        self.assertEqual(caught.exception.number, 8)
        self.assertIn('cannot open "folder.par": Is a directory', str(caught.exception))
        with open("empty.par", "w"):
            pass
        m = kirom.mesh("empty.par")
        self.assertFalse(m.as_asked)
        self.assertIn('  no Contour line in "empty.par"\n', m.console)
        self.assertTrue(m.console.endswith("  no element was made\n"), m.console)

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


def square(x, codes, size=0.25):
    """The unit square from (x, 0), its sides' codes from the bottom one on."""
    return [(x, 0, size, codes[0]), (x + 1, 0, size, codes[1]), (x + 1, 1, size, codes[2]), (x, 1, size, codes[3])]


def msh_groups_and_lines(text):
    """The $PhysicalNames entries and the line elements (tag, node pair) of an MSH 2.2 text."""
    names = text.split("$PhysicalNames\n")[1].split("$EndPhysicalNames")[0].split("\n")[1:-1]
    elements = text.split("$Elements\n")[1].split("$EndElements")[0].split("\n")[1:-1]
    lines = [(int(e.split()[3]), tuple(int(n) for n in e.split()[5:7])) for e in elements if e.split()[1] == "1"]
    return names, lines


class CodedEdges(InScratch):
    """Each code on the mesh edges of the sides drawn with it, interfaces included,
    checked through the Python arrays and the MSH text."""

    # Two unit squares sharing x = 1: (codes of domain 1, codes of domain 2,
    # shared sides kept in place, {code: (edges on the boundary, on the interface)}).
    CASES = {
        "code only on the shared side": ([0, 9, 0, 0], [0, 0, 0, 0], True, {9: (0, 4)}),
        "shared side, stitched and smoothed": ([0, 9, 0, 0], [0, 0, 0, 0], False, {9: (0, 4)}),
        "the twin's code when the first copy has none": ([0, 0, 0, 0], [0, 0, 0, 6], True, {6: (0, 4)}),
        "the first copy's code over the twin's": ([0, 3, 0, 0], [0, 0, 0, 6], True, {3: (0, 4)}),
        "codes changing at a shared vertex": ([5, 0, 0, 0], [7, 0, 0, 0], True, {5: (4, 0), 7: (4, 0)}),
        "a run across the shared vertex": ([5, 0, 5, 0], [5, 0, 5, 0], False, {5: (16, 0)}),
        "a coded shared side between coded bottoms": ([5, 7, 0, 0], [5, 0, 0, 0], False, {5: (8, 0), 7: (0, 4)}),
    }

    def test_meshio_reads_each_face_with_its_drawn_code(self):
        try:
            import meshio
        except ImportError:
            self.skipTest("needs python3-meshio")
        # The code each face was drawn with, from its midpoint: bottom, shared
        # side, top and the outer sides of the two squares.
        def drawn(first, second, x, y):
            if abs(x - 1) < 1e-9 and 0 < y < 1:
                return first[1] or second[3]
            codes = first if x < 1 else second
            return codes[0] if y < 1e-9 else codes[2] if y > 1 - 1e-9 else codes[3] if x < 1e-9 else codes[1]
        for first, second in (([0, 9, 0, 0], [0, 0, 0, 0]), ([5, 7, 0, 0], [5, 0, 0, 0])):
            with self.subTest(first=first, second=second):
                kirom.mesh(domains=[square(0, first), square(1, second)], options={"exports": ["faces.msh"]})
                mesh = meshio.read("faces.msh")
                faces = {}
                for block, tags in zip(mesh.cells, mesh.cell_data["gmsh:physical"]):
                    if block.type == "line":
                        for edge, tag in zip(block.data, tags):
                            faces[frozenset(edge)] = int(tag)  # a later line overrides, as a reader's face id does
                for edge, tag in faces.items():
                    x, y = mesh.points[list(edge), :2].mean(axis=0)
                    self.assertEqual(tag, drawn(first, second, x, y), (x, y))
                quads = [block.data for block in mesh.cells if block.type == "quad"][0]
                for q in quads:
                    for edge in map(frozenset, zip(q, numpy.roll(q, -1))):
                        x, y = mesh.points[list(edge), :2].mean(axis=0)
                        on_side = x < 1e-9 or y < 1e-9 or y > 1 - 1e-9 or x > 2 - 1e-9 or abs(x - 1) < 1e-9
                        if on_side and drawn(first, second, x, y):
                            self.assertIn(edge, faces, (x, y))
                tags = [t for block, t in zip(mesh.cells, mesh.cell_data["gmsh:physical"]) if block.type == "quad"][0]
                centres = mesh.points[quads, 0].mean(axis=1)
                numpy.testing.assert_array_equal(tags, numpy.where(centres < 1, 1, 2))

    def test_codes_from_the_drawn_sides(self):
        for name, (first, second, quiet, expected) in self.CASES.items():
            with self.subTest(name):
                options = {"shared_sides": "stitch_quietly" if quiet else "stitch"}
                m = kirom.mesh(domains=[square(0, first), square(1, second)], options=options)
                self.assertTrue(m.valid)
                numpy.testing.assert_array_equal(sorted(set(m.domain)), [1, 2])
                # Every element lies in the square it was drawn in.
                centres = m.points[m.quads].mean(axis=1)
                self.assertTrue(((centres[:, 0] < 1) == (m.domain == 1)).all())
                self.assertEqual(sorted(m.boundary), sorted(expected))
                edge_domains = {}
                for q, d in zip(m.quads, m.domain):
                    for a, b in zip(q, numpy.roll(q, -1)):
                        edge_domains.setdefault(frozenset((a, b)), []).append(d)
                for code, (outer, inner) in expected.items():
                    b = m.boundary[code]
                    self.assertEqual((int((~b.interface).sum()), int(b.interface.sum())), (outer, inner))
                    for (p, q), shared in zip(b.edges, b.interface):
                        self.assertEqual(sorted(edge_domains[frozenset((p, q))]), [1, 2] if shared else
                                         edge_domains[frozenset((p, q))])
                        ends = m.points[[p, q]]
                        if shared and quiet:
                            numpy.testing.assert_allclose(ends[:, 0], 1, atol=1e-12)
                        if not shared:
                            # On the bottom or the top, in the square of that code.
                            self.assertTrue(numpy.allclose(ends[:, 1], 0) or numpy.allclose(ends[:, 1], 1))
                    self.assertEqual(len(set(map(frozenset, b.edges.tolist()))), len(b.edges))
                m.write("case.msh")
                with open("case.msh") as f:
                    names, lines = msh_groups_and_lines(f.read())
                self.assertEqual([n for n in names if n.startswith("1 ")],
                                 ['1 %d "code_%d"' % (c, c) for c in sorted(expected)])
                self.assertEqual(sorted(c for c, _ in lines),
                                 sorted(c for c, (o, i) in expected.items() for _ in range(o + i)))

    def test_msh_text_matches_the_arrays(self):
        m = kirom.mesh(domains=[square(0, [5, 9, 0, 0]), square(1, [7, 0, 0, 0])])
        m.write("two.msh")
        with open("two.msh") as f:
            names, lines = msh_groups_and_lines(f.read())
        self.assertEqual(names, ['1 5 "code_5"', '1 7 "code_7"', '1 9 "code_9"', '2 1 "domain_1"', '2 2 "domain_2"'])
        with open("two.msh") as f:
            text = f.read()
        node_lines = text.split("$Nodes\n")[1].split("$EndNodes")[0].split("\n")[1:-1]
        numbers = [int(l.split()[0]) for l in node_lines]
        from_arrays = [(code, (numbers[a], numbers[b])) for code in sorted(m.boundary)
                       for a, b in m.boundary[code].edges]
        self.assertEqual(lines, from_arrays)

    def test_a_hole_keeps_the_code_of_its_sides(self):
        plate = [(0, 0, 0.3, 1), (4, 0, 0.3, 1), (4, 4, 0.3, 1), (0, 4, 0.3, 1)]
        hole = [(2, 1, 0.2, 5, -1), (2, 3, 0.2, 5, -1)]  # a circle of radius 1, clockwise
        m = kirom.mesh(domains=[plate, hole])
        self.assertTrue(m.valid)
        self.assertEqual(set(m.domain), {1})
        self.assertEqual(sorted(m.boundary), [1, 5])
        ends = m.points[m.boundary[5].edges].reshape(-1, 2)
        numpy.testing.assert_allclose(numpy.hypot(ends[:, 0] - 2, ends[:, 1] - 2), 1, atol=1e-12)
        self.assertFalse(m.boundary[5].interface.any())
        # Every edge on the circle is an element edge used once: the hole's boundary.
        uses = {}
        for q in m.quads:
            for a, b in zip(q, numpy.roll(q, -1)):
                uses[tuple(sorted((a, b)))] = uses.get(tuple(sorted((a, b))), 0) + 1
        for a, b in m.boundary[5].edges:
            self.assertEqual(uses[tuple(sorted((a, b)))], 1)
        m.write("hole.msh")
        with open("hole.msh") as f:
            names, lines = msh_groups_and_lines(f.read())
        self.assertIn('1 5 "code_5"', names)
        self.assertEqual(sum(1 for code, _ in lines if code == 5), len(m.boundary[5].edges))

    def test_names(self):
        with open("named.par", "w") as f:
            f.write("Contour two_squares.dat\nName 1 inlet\nName 2 unused\nMaterial 2 steel-2\nName 1 wall_A\n")
        m = kirom.mesh("named.par")
        self.assertTrue(m.as_asked)
        self.assertEqual(m.code_names, {1: "wall_A", 2: "unused"})
        self.assertEqual(m.domain_names, {2: "steel-2"})
        m.write("named.msh")
        m.write("named.vtu")
        m.write("named.svg")
        with open("named.msh") as f:
            names, _ = msh_groups_and_lines(f.read())
        self.assertEqual(names, ['1 1 "wall_A"', '2 1 "domain_1"', '2 2 "steel-2"'])
        with open("named.vtu") as f:
            vtu = f.read()
        self.assertIn('<FieldData>\n<DataArray type="Int32" Name="wall_A" NumberOfTuples="2" format="ascii">\n1 1\n'
                      '</DataArray>\n<DataArray type="Int32" Name="steel-2" NumberOfTuples="2" format="ascii">\n2 2\n'
                      '</DataArray>\n</FieldData>\n', vtu)
        with open("named.svg") as f:
            self.assertIn(">wall_A</text>", f.read())
        from_options = kirom.mesh("two_squares.par", options={"code_names": {1: "wall_A"}, "domain_names": {2: "steel-2"}})
        self.assertEqual(from_options.code_names, {1: "wall_A"})
        self.assertTrue(from_options.as_asked)

    def test_rejected_names(self):
        for line in ["Name 1 in let", "Name 1 in.let", "Name 0 zero", "Name 256 big", "Name x inlet", "Name 1",
                     "Material 0 none", "Material -1 minus", "Material 1 a/b", "Name +1 plus",
                     "Material 99999999999 far"]:
            with self.subTest(line):
                with open("bad.par", "w") as f:
                    f.write("Contour two_squares.dat\n" + line + "\n")
                m = kirom.mesh("bad.par")
                self.assertFalse(m.as_asked)
                self.assertIn("Error into the parameters file:\n " + line + "\n", m.console)
                self.assertEqual(m.code_names, {})
                self.assertEqual(m.domain_names, {})
                self.assertTrue(m.valid)
        # Through the options a name stays on its line: a line break in it
        # starts no keyword of its own.
        m = kirom.mesh(domains=[PLATE], options={"code_names": {1: "a\nStatistics"}})
        self.assertFalse(m.as_asked)
        self.assertEqual(m.code_names, {})
        self.assertNotIn("distortion", m.statistics)
