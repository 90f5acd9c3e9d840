#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/stage_slots.h"
#include "io/submesh_reader.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "run/submesh_stages.h"
#include "size/arc_tri.h"
#include "size/line_tri1.h"
#include "size/submesh_support.h"
#include "store/blocks.h"
#include "store/geometry_ops.h"
#include "store/submesh.h"

namespace {

class SubmeshReaderTest : public KiromTest {
protected:
    ScratchDir dir;

    // Loads text as a submesh; returns the exit status (0 when it loaded)
    // and the console text.
    int load(const std::string& text, std::string& console) {
        testing::internal::CaptureStderr();
        int status = 0;
        try {
            load_submesh(dir.write("s.sub", text));
        } catch (const ProgramExit& e) {
            status = e.status;
        }
        console = testing::internal::GetCapturedStderr();
        return status;
    }
};

const std::vector<SubmeshNode> square = {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}};

TEST_F(SubmeshReaderTest, OppositeSensesAreReportedTwiceThenMessage20) {
    make_loop({{0.5, 0.2, 9}});
    std::string console;
    EXPECT_EQ(load(submesh_text(square, {{1, 2, 3}, {1, 4, 3}}), console), 1);
    EXPECT_EQ(console,
              "Triangle 2 o 1 bad oriented.\nTriangle 2 o 1 bad oriented.\n"
              "\n\n Error:    20 Message: The submesh has some triangles bad oriented or is not "
              "big enough.\n");
}

TEST_F(SubmeshReaderTest, ConsistentSquareLinksNeighboursAndItsStagesSwitchOperations) {
    std::vector<Node*> loop = make_loop({{0.25, 0.5, 9}, {0.75, 0.5, 9}});
    Domain* d = new_domains(2);
    std::string console;
    ASSERT_EQ(load(submesh_text(square, {{1, 2, 3}, {1, 3, 4}}), console), 0);
    EXPECT_EQ(console, "");
    SubmeshTriangle* t = submesh.triangles;
    EXPECT_EQ(t[0].neighbours[0], nullptr);
    EXPECT_EQ(t[0].neighbours[2], &t[1]);
    EXPECT_EQ(t[1].neighbours[0], &t[0]);
    EXPECT_EQ(t[1].neighbours[1], nullptr);
    // The size is 1 + x + y on triangle 1 and 1 - x + 3y on triangle 2.
    EXPECT_EQ(loop[0]->triangle, &t[1]);
    EXPECT_EQ(loop[1]->triangle, &t[0]);
    EXPECT_DOUBLE_EQ(loop[0]->size, 2.25);
    EXPECT_DOUBLE_EQ(loop[1]->size, 2.25);
    EXPECT_TRUE(submesh_loaded());
    // The reader leaves the operations and meshers to the run.
    EXPECT_EQ(operations_differing(current_ops, default_geometry_ops()), 0u);
    EXPECT_EQ(stage_slots.mesh_loop, convex_entry);
    apply_submesh_stages();
    for (const GeometryOps* ops : {&current_ops, &d[0].ops, &d[1].ops}) {
        EXPECT_EQ(ops->line_subdivision, subdivide_line_by_submesh);
        EXPECT_EQ(ops->arc_subdivision, subdivide_arc_by_submesh);
        EXPECT_EQ(ops->line_element_count, default_line_element_count);
        EXPECT_EQ(ops->arc_element_count, default_arc_element_count);
    }
    EXPECT_EQ(stage_slots.mesh_loop, convex_entry_no_symmetry);
    EXPECT_EQ(stage_slots.mesh_loop_reflex, reflex_entry_no_symmetry);
}

TEST_F(SubmeshReaderTest, NodeOutsideIsReportedThenMessage20) {
    make_loop({{0.5, 0.2, 9}, {5, 5, 9}, {0.2, 0.5, 9}, {-1, 0.5, 9}});
    std::string console;
    EXPECT_EQ(load(submesh_text(square, {{1, 2, 3}, {1, 3, 4}}), console), 1);
    EXPECT_EQ(console.substr(0, 66),
              "Node 2 out of triangle submesh.\nNode 4 out of triangle submesh.\n\n\n");
    EXPECT_NE(console.find("Error:    20"), std::string::npos);
}

TEST_F(SubmeshReaderTest, NoTrianglesLeavesEveryNodeOutside) {
    make_loop({{0.5, 0.2, 9}, {0.7, 0.2, 9}});
    std::string console;
    EXPECT_EQ(load(submesh_text(square, {}), console), 1);
    EXPECT_EQ(console.substr(0, 64),
              "Node 1 out of triangle submesh.\nNode 2 out of triangle submesh.\n");
    EXPECT_NE(console.find("Error:    20"), std::string::npos);
}

TEST_F(SubmeshReaderTest, MissingFileIsMessage8) {
    EXPECT_EQ(exit_status_of([&] { load_submesh(dir.path("none.sub")); }), 1);
}

// Every malformed file ends with message 9 and nothing else on the console.
TEST_F(SubmeshReaderTest, MalformedFilesAreMessage9WithTheLineWhereTheFaultWasFound) {
    const char* nodes4 = "1 0 0 1\n2 1 0 1\n3 1 1 1\n4 0 1 1\n";
    struct Case {
        std::string text;
        int line;  // 0: found once the file was read, no line named
        const char* what;  // after the place
    };
    const char* const nodes = "expected the number of nodes";
    const char* const triangles = "expected the number of triangles";
    const std::vector<Case> cases = {
        {"", 1, nodes},
        {"4\n", 2, triangles},
        {"x\n1\n", 1, nodes},
        {"-1\n1\n", 1, nodes},
        {"4\n-2\n", 2, triangles},
        {std::string("5\n2\n") + nodes4 + "1 1 2 3\n2 1 3 4\n", 0, "no line for node 5"},  // 5 announced, 4 given
        {std::string("4\n2\n") + nodes4 + "1 1 2 3\n", 8, "expected k a b c"},  // a triangle line missing
        {"4\n2\n1 0 0 1\n2 1 0\n3 1 1 1\n4 0 1 1\n1 1 2 3\n2 1 3 4\n", 4, "expected k x y size"},
        {"4\n2\n1 0 0 1\n2 1 0 1\n3 1 1 1\n5 0 1 1\n1 1 2 3\n2 1 3 4\n", 6, "node number 5 is outside 1 to 4"},
        {"4\n2\n1 0 0 1\n2 1 0 1\n2 1 1 1\n4 0 1 1\n1 1 2 3\n2 1 3 4\n", 0, "no line for node 3"},
        {std::string("4\n2\n") + nodes4 + "1 1 2 3\n2 1 3 5\n", 8, "corner 5 is outside 1 to 4"},
        {std::string("4\n2\n") + nodes4 + "1 1 2 3\n3 1 3 4\n", 8, "triangle number 3 is outside 1 to 2"},
        {std::string("4\n2\n") + nodes4 + "1 1 2 3\n1 1 3 4\n", 0, "no line for triangle 2"},
        {std::string("4\n2\n") + nodes4 + "1 1 2 3\n2 1 3 3\n", 8, "a corner is repeated"},
        {std::string("4\n2\n") + nodes4 + "1 1 2 3\n2 a 3 4\n", 8, "expected k a b c"},  // text
        {"3\n1\n1 0 0 1\n2 1 1 1\n3 2 2 1\n1 1 2 3\n", 6, "the triangle has no area"},
    };
    for (const Case& c : cases) {
        reset_program_state();
        std::string console;
        EXPECT_EQ(load(c.text, console), 1) << c.text;
        std::string where = "  in \"" + dir.path("s.sub") + "\"";
        if (c.line > 0) where += ", line " + std::to_string(c.line);
        EXPECT_EQ(console, "\n\n Error:     9 Message: The input data file is corrupted.\n" + where + ": " + c.what + "\n")
            << c.text;
    }
}

TEST_F(SubmeshReaderTest, NumbersInAnyOrderGoToTheirPlaces) {
    std::string console;
    ASSERT_EQ(load("4\n2\n3 1 1 3\n1 0 0 1\n4 0 1 4\n2 1 0 2\n2 1 3 4\n1 1 2 3\n", console), 0);
    EXPECT_EQ(submesh.nodes[2].number, 3);
    EXPECT_EQ(submesh.nodes[2].size, 3);
    EXPECT_EQ(submesh.triangles[1].corners[2], &submesh.nodes[3]);
    EXPECT_EQ(submesh.triangles[0].neighbours[2], &submesh.triangles[1]);
}

// A 4 x 3 grid of unit cells, 24 triangles, all counter-clockwise or (with
// clockwise) all clockwise.
std::string grid_24(bool clockwise, double moved_x, double moved_y) {
    std::vector<SubmeshNode> nodes;
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 4; ++i) nodes.push_back({double(i), double(j), 1});
    nodes[6] = {moved_x, moved_y, 1};  // the inner node at (1, 1)
    std::vector<SubmeshCorners> triangles;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            int v = j * 5 + i + 1;
            if (clockwise) {
                triangles.push_back({v, v + 6, v + 1});
                triangles.push_back({v, v + 5, v + 6});
            } else {
                triangles.push_back({v, v + 1, v + 6});
                triangles.push_back({v, v + 6, v + 5});
            }
        }
    return submesh_text(nodes, triangles);
}

// Five triangles round the origin, each with the given angle there, all
// counter-clockwise; the origin lies on the submesh boundary.
std::string fan(double angle) {
    std::vector<SubmeshNode> nodes = {{0, 0, 1}};
    for (int k = 0; k <= 5; ++k) nodes.push_back({std::cos(k * angle), std::sin(k * angle), 1});
    return submesh_text(nodes, {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 6}, {1, 6, 7}});
}

// A submesh folds when an inner node moves so far that a triangle turns
// over its neighbour, or when the triangles round a boundary vertex wind
// past the full turn (5 x 80 degrees); moved within its cells, or short of
// the full turn (5 x 69 degrees), it loads.
TEST_F(SubmeshReaderTest, FoldedSubmeshIsMessage9InTheFile) {
    const struct {
        std::string text;
        bool folds;
    } files[] = {
        {grid_24(false, 2.5, 1.7), true}, {grid_24(true, 2.5, 1.7), true},
        {fan(1.3962634), true},           {grid_24(false, 1, 1), false},
        {grid_24(true, 1, 1), false},     {grid_24(false, 1.4, 0.7), false},
        {fan(1.2), false},
    };
    for (const auto& f : files) {
        reset_program_state();
        std::string console;
        EXPECT_EQ(load(f.text, console), f.folds ? 1 : 0) << console;
        if (f.folds) {
            EXPECT_EQ(console, "\n\n Error:     9 Message: The input data file is corrupted.\n  in \"" +
                                   dir.path("s.sub") + "\": triangles fold over one another\n");
        }
    }
}

}  // namespace

TEST_F(SubmeshReaderTest, SizesAndCoordinatesThatCannotBeMeshedAreMessage9AtTheirLine) {
    const std::string head = "4\n2\n1 0 0 1\n2 1 0 1\n";
    const std::string tail = "4 0 1 1\n1 1 2 3\n2 1 3 4\n";
    const struct {
        const char* node3;
        const char* what;
    } cases[] = {
        {"3 1 1 0", "size 0 is not a positive number"},    {"3 1 1 -0.5", "size -0.5 is not a positive number"},
        {"3 1 1 nan", "size nan is not a positive number"}, {"3 1 1 inf", "size inf is not a positive number"},
        {"3 nan 1 1", "x nan is not a finite number"},      {"3 1 -inf 1", "y -inf is not a finite number"},
    };
    for (const auto& c : cases) {
        reset_program_state();
        std::string console;
        EXPECT_EQ(load(head + c.node3 + "\n" + tail, console), 1) << c.node3;
        EXPECT_EQ(console, "\n\n Error:     9 Message: The input data file is corrupted.\n  in \"" +
                               dir.path("s.sub") + "\", line 5: " + c.what + "\n")
            << c.node3;
    }
}
