#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "base/settings.h"
#include "improve/hand_mesh.h"
#include "improve/renum_std.h"
#include "io/mesh_file.h"
#include "io/node_coordinates.h"
#include "store/blocks.h"
#include "store/live_counts.h"
#include "test_support.h"

using namespace hand_mesh;

namespace {

using MeshFile = KiromTest;

// The count row holds 4 nodes, 1 element and three zeros. A node row is number, x, y and z; an
// element row is number, 0, quad and the numbers of its four corners.
const char* const SQUARE_FILE =
    "# Resultats del nou Kirom.\n"
    "        4        1        0        0        0\n"
    "        1      0.0000000      0.0000000      0.0000000\n"
    "        2      1.5000000      0.0000000      0.0000000\n"
    "        3      1.5000000      1.5000000      0.0000000\n"
    "        4      0.0000000      1.5000000      0.0000000\n"
    "        1 0 quad        1        2        3        4\n";

void make_square_of_side_one_and_a_half() {
    Node* a = make_node(0, 0);
    Node* b = make_node(1.5, 0);
    Node* c = make_node(1.5, 1.5);
    Node* d = make_node(0, 1.5);
    make_element(a, b, c, d);
    renumber_standard();
}

// Output operation of a domain that lifts every node to z = -2.25.
void lifted(const Node& n, double out[3]) {
    out[0] = n.x;
    out[1] = n.y;
    out[2] = -2.25;
}

}  // namespace

TEST_F(MeshFile, OneSquareElementByteForByte) {
    ScratchDir dir;
    settings.mesh_file = dir.path("square.inp");
    make_square_of_side_one_and_a_half();
    write_mesh_file();
    EXPECT_EQ(read_file(dir.path("square.inp")), SQUARE_FILE);
}

TEST_F(MeshFile, StdoutNameWritesToStandardOutput) {
    // No file name is set here, so the setting still has the value the fixture starts with.
    make_square_of_side_one_and_a_half();
    testing::internal::CaptureStdout();
    write_mesh_file();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), SQUARE_FILE);
}

TEST_F(MeshFile, FileThatCannotBeCreatedIsErrorFifteen) {
    ScratchDir dir;
    settings.mesh_file = dir.path("no/such/dir/mesh.inp");
    make_square_of_side_one_and_a_half();
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([] { write_mesh_file(); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:    15 Message: Can't open the output file.\n  cannot open \"" + settings.mesh_file +
                  "\": No such file or directory\n");
}

TEST_F(MeshFile, NodesInPoolOrderWithoutDeletedRecordsAndWithTheirDomainsCoordinates) {
    ScratchDir dir;
    settings.mesh_file = dir.path("mesh.inp");
    Domain* d = new_domains(1);
    // The domain gets a full set of default operations first, so that replacing one of them leaves
    // the others usable.
    d->ops = default_geometry_ops();
    d->ops.output_coordinates = lifted;
    // Being made first puts this node first in the pool and so in the file, but its number comes
    // later: the first element's corners take 1 to 4, then the second element gives 5 to this node
    // and 6 to c.
    Node* b = make_node(2, 0);  // first in the pool, numbered 5
    Element* first = make_square(0, 0);
    Element* gone = make_square(5, 5);
    // Deleting only sets flags, and the records stay in the pool between live ones. The writer has
    // to skip them and leave them out of the counts: 6 nodes and 2 elements.
    gone->flags |= ELEM_DELETED;
    for (Node* n : gone->nodes) n->flags |= NODE_DELETED;
    Node* c = make_node(2, 1);
    Element* second = make_element(first->nodes[1], b, c, first->nodes[2]);
    // Only this node belongs to the domain with the lifted output, so only its row shows z = -2.25
    // while the others keep 0.
    b->domain = d;
    renumber_standard();
    // The deleted element must not use up a number, or the expected rows below would not apply.
    ASSERT_EQ(second->number, 2);
    write_mesh_file();
    EXPECT_EQ(read_file(dir.path("mesh.inp")),
              "# Resultats del nou Kirom.\n"
              "        6        2        0        0        0\n"
              "        5      2.0000000      0.0000000     -2.2500000\n"
              "        1      0.0000000      0.0000000      0.0000000\n"
              "        2      1.0000000      0.0000000      0.0000000\n"
              "        3      1.0000000      1.0000000      0.0000000\n"
              "        4      0.0000000      1.0000000      0.0000000\n"
              "        6      2.0000000      1.0000000      0.0000000\n"
              "        1 0 quad        1        2        3        4\n"
              "        2 0 quad        2        5        6        3\n");
}

// Output coordinates that are not numbers, from the nodes or from a
// domain's output operation, end the run before a file is written.
TEST_F(MeshFile, CoordinateThatIsNotANumberIsAnInternalErrorBeforeTheWrite) {
    struct Case {
        const char* name;
        void (*spoil)(Node& n, Domain& d);
    };
    const Case cases[] = {
        {"node at NaN", [](Node& n, Domain&) { n.y = NAN; }},
        {"node at infinity", [](Node& n, Domain&) { n.x = -INFINITY; }},
        {"output operation gives NaN",
         [](Node& n, Domain& d) {
             n.domain = &d;
             d.ops.output_coordinates = [](const Node& p, double out[3]) {
                 out[0] = p.x;
                 out[1] = p.y;
                 out[2] = NAN;
             };
         }},
    };
    for (const Case& c : cases) {
        reset_program_state();
        Domain* d = new_domains(1);
        d->ops = default_geometry_ops();
        make_square_of_side_one_and_a_half();
        Node* third = nullptr;
        int index = 0;
        for_each_live_node([&](Node& n) {
            if (index++ == 2) third = &n;
        });
        c.spoil(*third, *d);
        testing::internal::CaptureStderr();
        EXPECT_EQ(exit_status_of([] { require_finite_output_coordinates(); }), 1) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "  internal error: node " + std::to_string(third->number) +
                      " has a coordinate that is not a finite number\n")
            << c.name;
    }
    reset_program_state();
    make_square_of_side_one_and_a_half();
    testing::internal::CaptureStderr();
    require_finite_output_coordinates();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The file as the printf writer made it, for any mesh of the default
// geometry: the reference the fast writer must match byte for byte.
std::string printf_mesh_file() {
    std::string text = "# Resultats del nou Kirom.\n";
    // A value such as 1e300 needs 301 digits before the point, and snprintf would silently cut a
    // row that did not fit. Three numbers of that size still fit in 1200 characters.
    char line[1200];
    std::snprintf(line, sizeof line, " %8d %8d %8d %8d %8d\n", live_node_count, live_element_count, 0, 0, 0);
    text += line;
    for_each_live_node([&](const Node& n) {
        std::snprintf(line, sizeof line, " %8d %14.7lf %14.7lf %14.7lf\n", n.number, n.x, n.y, 0.0);
        text += line;
    });
    for_each_live_element([&](const Element& e) {
        std::snprintf(line, sizeof line, " %8d 0 quad %8d %8d %8d %8d\n", e.number, e.nodes[0]->number,
                      e.nodes[1]->number, e.nodes[2]->number, e.nodes[3]->number);
        text += line;
    });
    return text;
}

// Coordinates at decimal ties, negative zero, values wider than the field and
// random ones, in a mesh with more lines than the writer's buffer holds.
TEST_F(MeshFile, SameBytesAsThePrintfWriter) {
    ScratchDir dir;
    settings.mesh_file = dir.path("mesh.inp");
    // Many of these have no exact binary form: 0.00000005 is stored slightly off the tie, and that
    // stored value decides which way the seventh decimal rounds.
    const double hard[] = {-0.0, 0.00000005, 0.00000015, -0.00000025, 1.00000005, 1e12, -3.5e20, 1e300,
                           123456789.125, -99999.99999995};
    // The fixed seed gives the same coordinates on each run, so a mismatch can be repeated.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    for (int i = 0; i < 20000; ++i) {
        double x = i < 10 ? hard[i] : coordinate(random);
        // The list is read backwards for y, so each hard value appears in both columns. Later y
        // values stay within 0.001 of zero, where seven decimals leave at most four significant
        // digits.
        double y = i < 10 ? hard[9 - i] : coordinate(random) * 1e-6;
        // No corners are shared, so 20 000 elements give 80 000 node rows. At 1e300 adding 1
        // changes nothing and corners coincide, which does not matter because only the text is
        // compared.
        make_element(make_node(x, y), make_node(x + 1, y), make_node(x + 1, y + 1), make_node(x, y + 1));
    }
    renumber_standard();
    write_mesh_file();
    EXPECT_EQ(read_file(settings.mesh_file), printf_mesh_file());
}
