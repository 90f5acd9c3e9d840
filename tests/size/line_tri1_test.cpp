/*
 * Checks how a straight span is cut into elements whose sizes come from a submesh of triangles.
 * Each test links a loop of nodes, loads a submesh and then either traces the span into pieces,
 * one per triangle crossed, or places nodes on it and reads them back between its two ends. The
 * loop nodes carry size 9 throughout, so a placed node of another size must have got it from the
 * submesh.
 */
#include <cmath>
#include <vector>

#include "size/line_tri1.h"
#include "size/point_location.h"
#include "store/geometry_ops.h"
#include "store/submesh.h"
#include "submesh_support.h"

namespace {

class LineBySubmeshTest : public KiromTest {
protected:
    ScratchDir dir;

    // Places the span loop[0] -> loop[1] with count n; returns the count.
    int place(const std::vector<Node*>& loop, int n) {
        // The span is measured before it is divided. A count of 0 or 2 asks for an even number of
        // elements and 1 for an odd one, while a negative count fixes the number itself.
        Segment s{loop[0], loop[1], 0};
        current_ops.line_length(s);
        return current_ops.line_subdivision(s, 0, n, NODE_OPEN);
    }
};

// The square [0, 2]^2 cut along x + y = 2, sizes 1.
void load_cut_square(const ScratchDir& dir) {
    load_test_submesh(dir, {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}, {{1, 2, 4}, {2, 3, 4}});
}

TEST_F(LineBySubmeshTest, SegmentInsideOneTriangleIsSpacedEvenly) {
    std::vector<Node*> loop = make_loop({{0, 0, 9}, {3.3, 0, 9}, {0, 2, 9}});
    load_test_submesh(dir, {{-1, -1, 1}, {5, -1, 1}, {-1, 5, 1}}, {{1, 2, 3}});
    // Length 3.3 at size 1 asks for 3.3 elements; the nearest even count is 4, which gives the
    // spacing 3.3 / 4 = 0.825.
    ASSERT_EQ(place(loop, 0), 4);
    std::vector<Node*> placed = nodes_between(*loop[0], *loop[1]);
    ASSERT_EQ(placed.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const Node& n = *placed[k];
        EXPECT_NEAR(n.x, 0.825 * (k + 1), 1e-12);
        EXPECT_EQ(n.y, 0);
        EXPECT_DOUBLE_EQ(n.size, 1);
        EXPECT_EQ(n.angle, PI);
        EXPECT_EQ(n.degree, 2);
        EXPECT_EQ(n.flags, NODE_OPEN);
        EXPECT_EQ(n.weight, 5.0);
        EXPECT_EQ(n.triangle, &submesh.triangles[0]);
        EXPECT_EQ(n.prev->next, &n);
    }
    EXPECT_EQ(loop[1]->prev, placed[2]);
    EXPECT_DOUBLE_EQ(loop[0]->angle, PI / 2);
}

TEST_F(LineBySubmeshTest, CrossingAtTheMidpointCarriesTheOnlyNode) {
    std::vector<Node*> loop = make_loop({{0, 1, 9}, {2, 1, 9}, {1, 1.9, 9}});
    load_cut_square(dir);
    std::vector<Node> trace = trace_segment(*loop[0], *loop[1]);
    // Two pieces give three points: start, crossing and end. The triangle stored at a point is
    // that of the piece beginning there.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_DOUBLE_EQ(trace[1].x, 1);
    EXPECT_DOUBLE_EQ(trace[1].y, 1);
    EXPECT_EQ(trace[0].triangle, &submesh.triangles[0]);
    EXPECT_EQ(trace[1].triangle, &submesh.triangles[1]);

    ASSERT_EQ(place(loop, 2), 2);
    std::vector<Node*> placed = nodes_between(*loop[0], *loop[1]);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_DOUBLE_EQ(placed[0]->x, 1);
    EXPECT_DOUBLE_EQ(placed[0]->y, 1);
}

TEST_F(LineBySubmeshTest, NegativeCountIsKept) {
    std::vector<Node*> loop = make_loop({{0, 1, 9}, {2, 1, 9}, {1, 1.9, 9}});
    load_cut_square(dir);
    // The size field alone would ask for 2 elements over this length of 2; the fixed count gives
    // 4, spaced 0.5 apart.
    ASSERT_EQ(place(loop, -4), 4);
    std::vector<Node*> placed = nodes_between(*loop[0], *loop[1]);
    ASSERT_EQ(placed.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(placed[k]->x, 0.5 * (k + 1), 1e-12);
}

double linear_in_x(double x, double) { return 0.2 + 0.1 * x; }

// Through the corner (1, 1) of a graded grid: no piece of zero length, and
// the nodes sit where the integral of 1/size reaches k/count of the total.
TEST_F(LineBySubmeshTest, SegmentThroughACornerFollowsTheSizeField) {
    std::vector<Node*> loop = make_loop({{0.2, 0.6, 9}, {1.8, 1.4, 9}, {1.9, 1.95, 9}});
    load_grid(dir, linear_in_x, 2);
    std::vector<Node> trace = trace_segment(*loop[0], *loop[1]);
    for (size_t j = 1; j < trace.size(); ++j) {
        // The bound is 2^-14, the length below which a piece is merged away.
        EXPECT_GT(trace[j].x - trace[j - 1].x, 6.103515625e-05) << j;
        EXPECT_NEAR(trace[j].y, 0.6 + 0.5 * (trace[j].x - 0.2), 1e-12);
        EXPECT_NEAR(trace[j].size, linear_in_x(trace[j].x, 0), 1e-12);
        ASSERT_NE(trace[j - 1].triangle, nullptr);
    }
    ASSERT_EQ(place(loop, 0), 6);
    double L = std::sqrt(1.6 * 1.6 + 0.8 * 0.8);
    // The size grows from 0.22 to 0.38 along the span, so the integral of 1/size is about 11.18 *
    // 0.547 = 6.11 and the nearest even count is 6.
    double m = L / 0.16 * std::log(0.38 / 0.22);
    std::vector<Node*> placed = nodes_between(*loop[0], *loop[1]);
    ASSERT_EQ(placed.size(), 5u);
    for (int k = 1; k <= 5; ++k) {
        // Equal shares of the integral make the sizes a geometric sequence: at k = 3 the size is
        // sqrt(0.22 * 0.38), about 0.289, and x about 0.89, short of the middle because elements
        // are smaller at the start.
        double size = 0.22 * std::exp(k * m / 6 * 0.16 / L);
        EXPECT_NEAR(placed[k - 1]->x, (size - 0.2) / 0.1, 1e-9) << k;
        EXPECT_NEAR(placed[k - 1]->size, size, 1e-9) << k;
        EXPECT_TRUE(point_in_triangle(placed[k - 1]->triangle, *placed[k - 1]));
    }
}

TEST_F(LineBySubmeshTest, CrossingNextToTheEndMergesIntoIt) {
    std::vector<Node*> loop =
        make_loop({{0, 1, 9}, {1.00001, 1, 9}, {1.001, 1, 9}, {1, 1.9, 9}});
    load_cut_square(dir);
    // The diagonal is crossed at x = 1, only 0.00001 before this end, which is less than 2^-14.
    // The other end lies 0.001 beyond it, so there the crossing stays.
    std::vector<Node> merged = trace_segment(*loop[0], *loop[1]);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].triangle, &submesh.triangles[0]);
    EXPECT_EQ(merged[1].x, loop[1]->x);
    EXPECT_EQ(trace_segment(*loop[0], *loop[2]).size(), 3u);
}

TEST_F(LineBySubmeshTest, LeavingTheSubmeshIsMessage19) {
    // The rectangle [0, 2] x [0, 1] less a notch up to (1, 0.5) from below.
    std::vector<Node*> loop =
        make_loop({{0.2, 0.3, 9}, {1.8, 0.3, 9}, {1.8, 0.8, 9}, {0.2, 0.8, 9}});
    load_test_submesh(dir, {{0, 0, 1}, {1, 0.5, 1}, {0, 1, 1}, {2, 1, 1}, {2, 0, 1}},
                      {{1, 2, 3}, {3, 2, 4}, {2, 5, 4}});
    testing::internal::CaptureStderr();
    // Both ends lie inside the submesh, but at y = 0.3 the notch is open from x = 0.6 to x = 1.4,
    // so the walk finds no triangle to go on in.
    EXPECT_EQ(exit_status_of([&] { place(loop, 0); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:    19 Message: Submesh Gap!.\n");
}

// A span shorter than 2^-14 keeps its start point: one piece from a to b,
// and the count returned is the count placed.
TEST_F(LineBySubmeshTest, VeryShortSpanIsOnePiece) {
    std::vector<Node*> loop = make_loop({{0.5, 0.5, 9}, {0.50001, 0.5, 9}, {0.5, 0.6, 9}});
    load_cut_square(dir);
    std::vector<Node> trace = trace_segment(*loop[0], *loop[1]);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].x, 0.5);
    // Even parity allows no fewer than 2 elements, however short the span, so one node lands in
    // its middle.
    ASSERT_EQ(place(loop, 0), 2);
    std::vector<Node*> placed = nodes_between(*loop[0], *loop[1]);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0]->x, 0.500005, 1e-12);
    EXPECT_EQ(loop[1]->prev, placed[0]);
}

TEST_F(LineBySubmeshTest, VeryShortSpanWithOddParityIsOneElement) {
    std::vector<Node*> loop = make_loop({{0.5, 0.5, 9}, {0.50001, 0.5, 9}, {0.5, 0.6, 9}});
    load_cut_square(dir);
    // An odd count can go down to 1: no node is placed and the two ends stay linked to each other.
    ASSERT_EQ(place(loop, 1), 1);
    EXPECT_EQ(loop[0]->next, loop[1]);
    EXPECT_EQ(loop[1]->prev, loop[0]);
}

}  // namespace
