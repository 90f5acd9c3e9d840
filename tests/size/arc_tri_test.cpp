#include <cmath>
#include <vector>

#include "size/arc_tri.h"
#include "size/line_tri1.h"
#include "store/geometry_ops.h"
#include "store/submesh.h"
#include "submesh_support.h"

namespace {

class ArcBySubmeshTest : public KiromTest {
protected:
    ScratchDir dir;

    // Places the arc loop[0] -> loop[1] of the given radius with parity n.
    Arc place(const std::vector<Node*>& loop, double radius, int n) {
        Arc arc{loop[0], loop[1], radius, 0, 0, 0, 0, 0};
        current_ops.arc_geometry(arc);
        current_ops.arc_subdivision(arc, 0, n, NODE_OPEN | NODE_CONTOUR);
        return arc;
    }

    // The nodes of the arc lie at equal arc lengths of sign * L / count.
    void expect_even_spacing(const Arc& arc, const std::vector<Node*>& placed, double sign) {
        double step = arc.arc_length / (placed.size() + 1);
        for (size_t k = 0; k < placed.size(); ++k) {
            Point expected;
            current_ops.point_on_arc(arc, sign * step * (k + 1), expected);
            EXPECT_NEAR(placed[k]->x, expected.x, 1e-12) << k;
            EXPECT_NEAR(placed[k]->y, expected.y, 1e-12) << k;
        }
    }

    static void expect_located(const std::vector<Node*>& placed) {
        for (const Node* n : placed) EXPECT_TRUE(point_in_triangle(n->triangle, *n));
    }
};

const std::vector<SubmeshNode> big_triangle = {{-5, -5, 0.1}, {10, -5, 0.1}, {-5, 10, 0.1}};

TEST_F(ArcBySubmeshTest, ArcInsideOneTriangleIsSpacedEvenly) {
    std::vector<Node*> loop = make_loop({{1, 0, 9}, {0, 1, 9}, {-1, -1, 9}});
    load_test_submesh(dir, big_triangle, {{1, 2, 3}});
    Arc arc = place(loop, 1, 2);
    std::vector<Node*> placed = nodes_between(*loop[0], *loop[1]);
    // m = L / 0.1 with L just under pi / 2: the nearest even count is 16.
    ASSERT_EQ(placed.size(), 15u);
    expect_even_spacing(arc, placed, 1);
    expect_located(placed);
    for (Node* n : placed) {
        EXPECT_DOUBLE_EQ(n->size, 0.1);
        EXPECT_EQ(n->degree, 2);
        EXPECT_NEAR(n->angle, PI, 0.2);
        EXPECT_EQ(n->area_term, current_ops.cross(*n->prev, *n));
        EXPECT_EQ(n->weight, 0.0);
    }
    EXPECT_EQ(loop[1]->prev, placed.back());
}

TEST_F(ArcBySubmeshTest, ClockwiseArcRunsAtNegativeArcLengths) {
    std::vector<Node*> loop = make_loop({{0, 1, 9}, {1, 0, 9}, {2, 2, 9}});
    load_test_submesh(dir, big_triangle, {{1, 2, 3}});
    Arc arc = place(loop, -1, 1);
    std::vector<Node*> placed = nodes_between(*loop[0], *loop[1]);
    ASSERT_EQ(placed.size(), 14u);  // 15.7 elements asked for, odd count 15
    expect_even_spacing(arc, placed, -1);
    expect_located(placed);
    for (size_t k = 1; k < placed.size(); ++k)
        EXPECT_LT(std::atan2(placed[k]->y, placed[k]->x),
                  std::atan2(placed[k - 1]->y, placed[k - 1]->x));
}

// The second copy of a shared arc side is given the first copy's count,
// negated: exactly that many elements, whatever the walk sums to.
TEST_F(ArcBySubmeshTest, NegativeCountFixesTheElementCount) {
    std::vector<Node*> loop = make_loop({{0, 1, 9}, {1, 0, 9}, {2, 2, 9}});
    load_test_submesh(dir, big_triangle, {{1, 2, 3}});
    Arc arc = place(loop, -1, -4);
    std::vector<Node*> placed = nodes_between(*loop[0], *loop[1]);
    ASSERT_EQ(placed.size(), 3u);
    expect_even_spacing(arc, placed, -1);
}

double falling_in_x(double x, double) { return 0.3 - 0.05 * x; }

// The second copy of a shared arc, walked the other way round the same
// circle through a graded grid, gets the same count and the same points.
// (Ends at polar angles 20 and 70 degrees: the angle measure is damped
// near 0 and pi, which would shift the two copies apart slightly.)
TEST_F(ArcBySubmeshTest, SharedArcSideGetsTheSameNodes) {
    const double ax = 2 + 1.5 * std::cos(0.3490658503988659);
    const double ay = 2 + 1.5 * std::sin(0.3490658503988659);
    const double bx = 2 + 1.5 * std::cos(1.2217304763960306);
    const double by = 2 + 1.5 * std::sin(1.2217304763960306);
    std::vector<Node*> first = make_loop({{ax, ay, 9}, {bx, by, 9}, {3.9, 3.9, 9}});
    std::vector<Node*> second = make_loop({{bx, by, 9}, {ax, ay, 9}, {2.1, 2.1, 9}});
    load_grid(dir, falling_in_x, 4);
    place(first, 1.5, 2);
    place(second, -1.5, 2);
    std::vector<Node*> there = nodes_between(*first[0], *first[1]);
    std::vector<Node*> back = nodes_between(*second[0], *second[1]);
    ASSERT_EQ(there.size(), back.size());
    ASSERT_GT(there.size(), 4u);
    EXPECT_EQ(there.size() % 2, 1u);
    for (size_t k = 0; k < there.size(); ++k) {
        const Node& p = *there[k];
        const Node& q = *back[back.size() - 1 - k];
        EXPECT_NEAR(p.x, q.x, 1e-9) << k;
        EXPECT_NEAR(p.y, q.y, 1e-9) << k;
        EXPECT_NEAR(std::hypot(p.x - 2, p.y - 2), 1.5, 1e-12);
        EXPECT_TRUE(point_in_triangle(p.triangle, p));
        if (k > 0) {
            EXPECT_GT(p.size, there[k - 1]->size);
        }
    }
}

// An arc from an interior submesh corner that stays inside one triangle: the
// walk goes once round the corner and stops; the arc is one piece.
TEST_F(ArcBySubmeshTest, ArcFromAnInteriorCornerEnds) {
    std::vector<Node*> loop = make_loop({{1, 1, 9}, {1.3, 1.1, 9}, {1.2, 1.5, 9}});
    load_grid(dir, [](double, double) { return 0.05; }, 2);
    Arc arc = place(loop, 1, 2);
    std::vector<Node*> placed = nodes_between(*loop[0], *loop[1]);
    ASSERT_EQ(placed.size(), 5u);  // 6.3 elements asked for, even count 6
    expect_even_spacing(arc, placed, 1);
    expect_located(placed);
}

double graded(double x, double y) { return 0.1 + 0.05 * x + 0.02 * y; }

// The arc leaves the triangle its start node was located in (a submesh
// corner) at once, while an edge line of that triangle meets the circle
// further on: the walk goes round the corner instead of jumping there, and
// each piece lies in its triangle.
TEST_F(ArcBySubmeshTest, ArcLeavingItsStartTriangleAtOnce) {
    std::vector<Node*> loop = make_loop({{3, 2, 9}, {1.742055, 3.277831, 9}, {2, 2, 9}});
    load_grid(dir, graded, 4);
    Arc arc{loop[0], loop[1], 0.90656, 0, 0, 0, 0, 0};
    current_ops.arc_geometry(arc);
    double pos = 0;
    int inside = 0;
    walk_arc(arc, [&](const Piece& p) {
        Point middle;
        current_ops.point_on_arc(arc, pos + p.length / 2, middle);
        if (p.length > 0.01) {
            EXPECT_TRUE(point_in_triangle(p.triangle, middle)) << pos;
            inside += 1;
        }
        pos = pos + p.length;
    });
    EXPECT_GE(inside, 4);
}

// Beyond the submesh boundary the walk stops: the rest of the arc is one
// piece running to the end node, its nodes without a triangle.
TEST_F(ArcBySubmeshTest, ArcLeavingTheSubmeshEndsInOnePiece) {
    std::vector<Node*> loop = make_loop({{1, 0, 0.1}, {0, 1, 0.1}, {0.5, 0.1, 0.1}});
    load_test_submesh(dir, {{0, -1, 0.1}, {2, -1, 0.1}, {0, 1.5, 0.1}, {-1, 1.5, 0.1}},
                      {{1, 2, 3}, {1, 3, 4}});
    Arc arc = place(loop, 1, 2);
    std::vector<Node*> placed = nodes_between(*loop[0], *loop[1]);
    ASSERT_EQ(placed.size(), 15u);
    expect_even_spacing(arc, placed, 1);
    EXPECT_NE(placed.front()->triangle, nullptr);
    EXPECT_EQ(placed.back()->triangle, nullptr);
}

}  // namespace
