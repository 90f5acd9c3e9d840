/*
 * Builds small submeshes and checks that a search from a given start triangle finds the one
 * holding a point, and that interpolation there gives the expected size. The search result goes
 * into the node's triangle field, which interpolate_size depends on, so a node needs its triangle
 * first. Searches share the visit stamps in the triangles and the counter in submesh, which some
 * tests set or read directly. A recursive reference walk fixes the visiting order that the
 * explicit-stack walk has to reproduce.
 */
#include <cstdint>
#include <vector>

#include "size/barycentric.h"
#include "size/point_location.h"
#include "store/submesh.h"
#include "submesh_support.h"

namespace {

class PointLocationTest : public KiromTest {
protected:
    ScratchDir dir;
};

// Linear in x and y, so interpolating between corners reproduces it up to rounding: at (0.3, 0.3)
// it is 1 + 0.3 + 0.6 = 1.9.
double ramp(double x, double y) { return 1 + x + 2 * y; }

TEST_F(PointLocationTest, CentroidGetsTheMeanOfTheCornerSizes) {
    load_test_submesh(dir, {{0, 0, 1}, {3, 0, 2}, {0, 3, 3}}, {{1, 2, 3}});
    Node c = loose_node(1, 1);
    c.triangle = locate_in_submesh(c, &submesh.triangles[0]);
    ASSERT_EQ(c.triangle, &submesh.triangles[0]);
    interpolate_size(c);
    EXPECT_DOUBLE_EQ(c.size, 2);
    EXPECT_DOUBLE_EQ(twice_signed_area(submesh.nodes[0], submesh.nodes[1], submesh.nodes[2]), 9);
}

// Swapping two corners turns twice the signed area from 9 into -9; the weights are ratios of
// areas, so the sign has to cancel.
TEST_F(PointLocationTest, ClockwiseTriangleGivesTheSameWeights) {
    load_test_submesh(dir, {{0, 0, 1}, {0, 3, 3}, {3, 0, 2}}, {{1, 2, 3}});
    Node c = loose_node(1, 1);
    c.triangle = &submesh.triangles[0];
    interpolate_size(c);
    EXPECT_DOUBLE_EQ(c.size, 2);
}

TEST_F(PointLocationTest, NodeOnASharedEdgeGetsOneSizeFromEitherTriangle) {
    load_grid(dir, ramp, 1);
    Node p = loose_node(0.3, 0.3);
    double sizes[2];
    for (int t = 0; t < 2; ++t) {
        p.triangle = &submesh.triangles[t];
        // The point lies on the diagonal that both triangles share, so each one must accept it as
        // a start instead of passing it to the other.
        ASSERT_EQ(locate_in_submesh(p, p.triangle), p.triangle);
        interpolate_size(p);
        sizes[t] = p.size;
    }
    EXPECT_DOUBLE_EQ(sizes[0], 1 + 0.3 + 0.6);
    EXPECT_DOUBLE_EQ(sizes[0], sizes[1]);
}

TEST_F(PointLocationTest, RepeatedLocationsTakeNewStamps) {
    load_grid(dir, ramp, 4);
    Node p = loose_node(3.6, 3.2);
    SubmeshTriangle* first = locate_in_submesh(p, &submesh.triangles[0]);
    // Triangle 0 still carries stamp 1 from the first search; reusing that stamp would make it
    // look visited and end this search with null.
    SubmeshTriangle* second = locate_in_submesh(p, &submesh.triangles[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(submesh.visit_counter, 2u);
    EXPECT_EQ(first->visit_stamp, 2u);
}

TEST_F(PointLocationTest, WrappedCounterClearsEveryStamp) {
    load_grid(dir, ramp, 3);
    // The counter wraps on the next search and restarts at 1, so these old stamps would mark the
    // whole grid as visited unless they are cleared first.
    for (uint32_t i = 0; i < submesh.triangle_count; ++i) submesh.triangles[i].visit_stamp = 1;
    submesh.visit_counter = UINT32_MAX;
    Node p = loose_node(2.5, 2.2);
    EXPECT_NE(locate_in_submesh(p, &submesh.triangles[0]), nullptr);
    EXPECT_EQ(submesh.visit_counter, 1u);
}

TEST_F(PointLocationTest, PointOutsideAndNullStartGiveNull) {
    load_grid(dir, ramp, 2);
    EXPECT_EQ(locate_in_submesh(loose_node(5, 1), &submesh.triangles[0]), nullptr);
    EXPECT_EQ(locate_in_submesh(loose_node(1, 1), nullptr), nullptr);
}

// The search written as recursion, in the order of the neighbour tries.
SubmeshTriangle* recursive_walk(const Point& p, SubmeshTriangle* t, uint32_t stamp) {
    // A null neighbour is the submesh boundary. Stamping before going deeper keeps the recursion
    // from returning to a triangle it is already in.
    if (!t || t->visit_stamp == stamp) return nullptr;
    t->visit_stamp = stamp;
    double l[3];
    barycentric(p, *t, l);
    int negative = 0, first = -1, inside = 0;
    for (int k = 0; k < 3; ++k) {
        if (l[k] < -3.725290298461914e-09) {
            negative += 1;
            if (first < 0) first = k;
        } else if (l[k] <= 1.0000000037252903) {
            inside += 1;
        }
    }
    // Weights sum to 1, so the second case arises only through rounding: two weights below the
    // tolerance push the third above 1.
    if (negative == 0 || (negative == 2 && inside == 1)) return t;
    // At least one weight is negative here, so first is set. With first = 2 the neighbours are
    // tried in the order 0, 1, 2; with first = 0 it is 1, 2, 0.
    for (int e : {first + 1, first + 2, first})
        if (SubmeshTriangle* found = recursive_walk(p, t->neighbours[e % 3], stamp)) return found;
    return nullptr;
}

// The explicit-stack search visits the same triangles and returns the same
// one as the recursion, also for points on edges and at corners.
TEST_F(PointLocationTest, WalkFollowsTheRecursiveOrder) {
    load_grid(dir, ramp, 5);
    const uint32_t n = submesh.triangle_count;
    uint32_t stamp = 0;
    for (int j = 0; j <= 10; ++j)
        for (int i = 0; i <= 11; ++i)
            for (uint32_t start : {0u, n / 2, n - 1}) {
                // The grid ends at x = 5, so i = 11 puts the point at 5.5, outside, where both
                // searches must give null after the same visits.
                Node p = loose_node(i * 0.5, j * 0.5);
                uint32_t mine = ++stamp, reference = ++stamp;
                SubmeshTriangle* found = walk(p, &submesh.triangles[start], mine);
                // Saved before the reference runs, because recursive_walk overwrites the same
                // visit_stamp fields.
                std::vector<bool> visited(n);
                for (uint32_t t = 0; t < n; ++t)
                    visited[t] = submesh.triangles[t].visit_stamp == mine;
                SubmeshTriangle* expected =
                    recursive_walk(p, &submesh.triangles[start], reference);
                ASSERT_EQ(found, expected) << p.x << " " << p.y << " from " << start;
                for (uint32_t t = 0; t < n; ++t)
                    ASSERT_EQ(visited[t], submesh.triangles[t].visit_stamp == reference) << t;
            }
}

// A walk across a long strip enters one triangle after another without
// running out of stack.
TEST_F(PointLocationTest, WalkAlongALongStrip) {
    const int k = 100000;
    std::vector<SubmeshNode> nodes;
    for (int i = 0; i <= k; ++i) {
        nodes.push_back({double(i), 0, 1});
        nodes.push_back({double(i), 1, 1});
    }
    std::vector<SubmeshCorners> triangles;
    for (int i = 0; i < k; ++i) {
        // Column i holds nodes 2i + 1 (bottom) and 2i + 2 (top), so b + 2 and b + 3 are the next
        // column's pair.
        int b = 2 * i + 1;
        triangles.push_back({b, b + 2, b + 3});
        triangles.push_back({b, b + 3, b + 1});
    }
    load_test_submesh(dir, nodes, triangles);
    SubmeshTriangle* t = locate_in_submesh(loose_node(k - 0.5, 0.2), &submesh.triangles[0]);
    EXPECT_EQ(t, &submesh.triangles[2 * k - 2]);
}

}  // namespace
