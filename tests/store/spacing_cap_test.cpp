#include "store/spacing_cap.h"

#include <cmath>
#include <vector>

#include "store/geometry_ops.h"
#include "store/nodes.h"
#include "store/sides.h"
#include "test_support.h"

namespace {

using SpacingCap = KiromTest;

// A closed loop of straight sides through the points, every vertex of the
// given size.
std::vector<Node*> loop(const std::vector<Point>& points, double size) {
    std::vector<Node*> vertices;
    for (const Point& p : points) {
        Node* n = new_node();
        n->x = p.x;
        n->y = p.y;
        n->size = size;
        vertices.push_back(n);
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        ContourSide* s = new_side();
        s->start = vertices[i];
        s->end = vertices[(i + 1) % vertices.size()];
        s->kind = SIDE_LINE;
    }
    return vertices;
}

// n vertices evenly on the unit circle: spacing 2 sin(pi / n).
std::vector<Point> circle(int n) {
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) points.push_back(Point{std::cos(2 * PI * i / n), std::sin(2 * PI * i / n)});
    return points;
}

}  // namespace

TEST_F(SpacingCap, SixteenVerticesAboveTwiceTheirSpacingAskForIt) {
    // Sixteen vertices of spacing 0.39: just above twice that asks, just
    // below it not; fifteen vertices never do, however large their sizes.
    struct Case {
        int vertices;
        double size;
        bool asks;
    };
    const double spacing16 = 2 * std::sin(PI / 16);
    for (const Case& c : {Case{16, 2 * spacing16 * 1.001, true}, Case{16, 2 * spacing16 * 0.999, false},
                          Case{15, 100.0, false}}) {
        reset_program_state();
        loop(circle(c.vertices), c.size);
        EXPECT_EQ(sizes_above_spacing(), c.asks) << c.vertices << " " << c.size;
    }
}

TEST_F(SpacingCap, EachVertexTakesTheShortestSideAtItsPointInAnyDomain) {
    // Two squares sharing the side x = 1; the right one is half as tall at
    // the top, so its short top side sets the cap of its corners and of the
    // left square's vertex at the same point. A side of no length counts
    // for nothing.
    std::vector<Node*> left = loop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 5);
    std::vector<Node*> right = loop({{1, 0}, {1.25, 0}, {1.25, 1}, {1, 1}, {1, 1}}, 5);
    cap_sizes_by_spacing(2);
    EXPECT_EQ(left[0]->size, 2.0);
    EXPECT_EQ(left[1]->size, 0.5);  // shares (1, 0) with the right square
    EXPECT_EQ(left[2]->size, 0.5);
    EXPECT_EQ(left[3]->size, 2.0);
    for (Node* n : right) EXPECT_EQ(n->size, 0.5);
    cap_sizes_by_spacing(1);
    EXPECT_EQ(left[0]->size, 1.0);
    EXPECT_EQ(right[1]->size, 0.25);
}
