#include "improve/mesh_repair.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "improve/element_quality.h"
#include "mesh/consistency.h"
#include "mesh/corner_jacobian.h"
#include "mesh/quad_grid.h"
#include "test_support.h"

namespace {

using MeshRepair = KiromTest;

// Runs the repair with standard error captured.
std::string repair_output(bool& changed) {
    std::fflush(stderr);
    testing::internal::CaptureStderr();
    changed = repair_invalid_mesh();
    std::fflush(stderr);
    return testing::internal::GetCapturedStderr();
}

int live_elements() {
    int count = 0;
    for_each_live_element([&](const Element&) { count += 1; });
    return count;
}

// A repaired mesh has no failing corner, is consistent, and every node has
// its element count in edges (one more on the boundary).
void expect_sound(const std::vector<Node*>& boundary) {
    EXPECT_EQ(failing_corner_count(), 0u);
    std::vector<std::string> problems = mesh_consistency_problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
    MeshCounts counts = mesh_counts();
    EXPECT_EQ(counts.nodes - counts.edges + counts.elements, 1);
    node_pool.for_each([&](const Node& n) {
        if ((n.flags & NODE_DELETED) || n.element_count == 0) return;
        EXPECT_EQ(n.degree, n.element_count + ((n.flags & NODE_OPEN) ? 1 : 0))
            << "node at " << n.x << ", " << n.y;
    });
    for (const Node* n : boundary) EXPECT_GE(n->element_count, 1);
}

TEST_F(MeshRepair, ValidMeshIsLeftAsItIs) {
    QuadGrid grid(3, 2);
    grid.at(1, 1)->x = 1.2;
    bool changed = true;
    EXPECT_EQ(repair_output(changed), "");
    EXPECT_FALSE(changed);
    EXPECT_EQ(grid.at(1, 1)->x, 1.2);
    EXPECT_EQ(grid.at(1, 1)->y, 1.0);
}

// A node that smoothing carried out of its star goes back inside it.
TEST_F(MeshRepair, FoldedStarIsUntangled) {
    QuadGrid grid(2, 2);
    Node* centre = grid.at(1, 1);
    centre->x = 2.5;
    centre->y = 0.4;
    EXPECT_GT(failing_corner_count(), 0u);
    bool changed = true;
    EXPECT_EQ(repair_output(changed), " .. Mesh repair: 3 failing corners found, 0 left.\n");
    EXPECT_FALSE(changed);
    EXPECT_GT(centre->x, 0);
    EXPECT_LT(centre->x, 2);
    EXPECT_GT(star_score(*centre, 1), 0.5);
    expect_sound({});
}

// Two elements around an interior node that lies on their common diagonal.
TEST_F(MeshRepair, InteriorDoubletIsRemoved) {
    const InteriorDoublet s = interior_doublet(0, 0);
    set_degrees({s.a, s.b, s.c, s.d, s.p});
    bool changed = false;
    repair_output(changed);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(s.p->flags & NODE_DELETED);
    EXPECT_EQ(live_elements(), 1);
    expect_sound({s.a, s.b, s.c, s.d});
}

// A boundary node in the middle of a straight side with a single element:
// the element is a triangle, flat at that node.
struct FlatCase {
    const char* name;
    std::vector<Point> points;
    std::vector<std::vector<int>> quads;  // indices into points
    int flat;                             // the flat boundary node
    int elements_after;
};

TEST_F(MeshRepair, FlatBoundaryCornerGetsAnInteriorEdge) {
    const FlatCase cases[] = {
        // The other diagonal of the two elements' hexagon serves.
        {"swap",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}},
         {{0, 1, 2, 3}, {0, 3, 4, 5}},
         1,
         2},
        // Four nodes in a row on one side: neither other diagonal serves, so
        // the hexagon becomes four elements around two new interior nodes.
        {"four",
         {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 3}, {0, 1}},
         {{4, 1, 2, 3}, {1, 4, 5, 0}},
         2,
         4},
    };
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        std::vector<Node*> nodes;
        for (const Point& p : c.points) nodes.push_back(grid_node(p.x, p.y, GRID_BOUNDARY));
        for (const auto& q : c.quads) grid_quad(nodes[q[0]], nodes[q[1]], nodes[q[2]], nodes[q[3]]);
        set_degrees(nodes);
        ASSERT_GT(failing_corner_count(), 0u);
        bool changed = false;
        repair_output(changed);
        EXPECT_TRUE(changed);
        EXPECT_EQ(live_elements(), c.elements_after);
        EXPECT_EQ(nodes[c.flat]->element_count, 2);
        expect_sound(nodes);
    }
}

// Every live element, measured here rather than by the check: each corner's
// sides turn counter-clockwise at a sine of at least 1e-3, and each side is
// at least 1e-3 of the element's longest.
void expect_usable_shapes() {
    for_each_live_element([&](const Element& e) {
        double side[4], longest = 0;
        for (int k = 0; k < 4; ++k) {
            const Node& a = *e.nodes[k];
            const Node& b = *e.nodes[(k + 1) % 4];
            side[k] = std::hypot(b.x - a.x, b.y - a.y);
            longest = std::max(longest, side[k]);
        }
        for (int k = 0; k < 4; ++k) {
            const Node& o = *e.nodes[k];
            const Node& next = *e.nodes[(k + 1) % 4];
            const Node& prev = *e.nodes[(k + 3) % 4];
            double cross = (next.x - o.x) * (prev.y - o.y) - (next.y - o.y) * (prev.x - o.x);
            EXPECT_GE(cross / (side[k] * side[(k + 3) % 4]), 1e-3) << "corner at " << o.x << ", " << o.y;
            EXPECT_GE(side[k], 1e-3 * longest) << "side from " << o.x << ", " << o.y;
        }
    });
}

// An interior node that the earlier stages left next to a neighbour, or
// where one of its elements is all but flat: the elements pass the Jacobian
// test but are degenerate. The repair moves the node away.
TEST_F(MeshRepair, DegenerateShapesAroundAFreeNodeAreMended) {
    const Point places[] = {
        {1, 1e-7},                 // a side of 1e-7 to the middle of the lower edge
        {2 - 1e-7, 1},             // the same at the right edge
        {0.5 + 1e-5, 0.5 + 1e-5},  // a corner 0.002 degrees short of straight
    };
    for (const Point& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        reset_program_state();
        QuadGrid grid(2, 2);
        grid.at(1, 1)->x = p.x;
        grid.at(1, 1)->y = p.y;
        const uint32_t found = failing_corner_count();
        ASSERT_GT(found, 0u);
        bool changed = true;
        EXPECT_EQ(repair_output(changed), " .. Mesh repair: " + std::to_string(found) +
                                              " failing corners found, 0 left.\n");
        expect_usable_shapes();
        expect_sound({});
    }
}

// The smallest generated L-shape whose mesh had a triangle at a boundary
// node: the whole run now ends with a valid mesh.
TEST_F(MeshRepair, LShapeOfTheSurveyEndsValid) {
    ScratchDir dir;
    dir.write("c.dat",
              "1\n0\n6\n0 0 0.551893 0\n1.223564 0 0.446773 3\nlin\n1.223564 0.476277 0.570707 0\n"
              "lin\n0.522224 0.476277 0.482619 3\nlin\n0.522224 2.179657 0.127825 0\nlin\n"
              "0 2.179657 0.536123 1\nlin\nlin\n");
    dir.write("run.par", "Contour c.dat\nNoDraw\n");
    std::string err = run_pipeline_in(dir.dir(), "run.par");
    EXPECT_NE(err.find(" .. Mesh repair: 1 failing corners found, 0 left.\n"
                       ".. Mesh valid for the finite element method.\n"),
              std::string::npos)
        << err;
    std::vector<std::string> problems = mesh_consistency_problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
