/*
 * Checks the geometry operations reached through current_ops against values worked out by hand:
 * arcs, segment lengths, element counts, angles, distances and coincidence. Arcs and segments are
 * measured first, because the measuring call fills in fields that the later checks read.
 */
#include <cmath>

#include "store/geometry_ops.h"
#include "test_support.h"

namespace {

const double DAMPING = std::acos(0.999999);  // 0.0014142...

}  // namespace

using GeometryOpsTest = KiromTest;

TEST_F(GeometryOpsTest, HalfCirclesRoundTheOriginAddUpToAFullCircle) {
    Node a = loose_node(-1, 0), b = loose_node(1, 0);
    Arc lower{&a, &b, 1, 0, 0, 0, 0, 0};
    Arc upper{&b, &a, 1, 0, 0, 0, 0, 0};
    double l1 = current_ops.arc_geometry(lower);
    double l2 = current_ops.arc_geometry(upper);
    // The damping lengthens the lower half by 2 * 0.0014142 and shortens the upper by as much, so
    // the two errors cancel in the sum.
    EXPECT_NEAR(l1, PI + 2 * DAMPING, 1e-12);
    EXPECT_NEAR(l2, PI - 2 * DAMPING, 1e-12);
    EXPECT_NEAR(l1 + l2, TWO_PI, 1e-12);
    EXPECT_NEAR(lower.centre_x, 0, 1e-12);
    EXPECT_NEAR(lower.centre_y, 0, 1e-12);
    // The first side runs below the centre.
    Point mid;
    current_ops.point_on_arc(lower, l1 / 2, mid);
    EXPECT_NEAR(mid.y, -1, 1e-6);
}

TEST_F(GeometryOpsTest, ClockwiseArcAndCoincidentEnds) {
    Node a = loose_node(1, 0), b = loose_node(-1, 0), c = loose_node(1, 0);
    Arc clockwise{&a, &b, -1, 0, 0, 0, 0, 0};
    EXPECT_NEAR(current_ops.arc_geometry(clockwise), PI + 2 * DAMPING, 1e-12);
    EXPECT_LT(clockwise.end_angle, clockwise.start_angle);
    Point mid;
    // The distance is signed: a clockwise arc runs towards smaller angles, so its middle lies at
    // minus half the length.
    current_ops.point_on_arc(clockwise, -clockwise.arc_length / 2, mid);
    EXPECT_NEAR(mid.y, -1, 1e-6);  // clockwise from (1, 0) passes under the centre
    // a and c are separate nodes at one place, so the zero length comes from coordinates, not from
    // equal pointers.
    Arc none{&a, &c, 1, 0, 0, 0, 0, 5};
    EXPECT_EQ(current_ops.arc_geometry(none), 0);
    EXPECT_EQ(none.arc_length, 0);
}

TEST_F(GeometryOpsTest, ElementCounts) {
    Node a = loose_node(0, 0, 1), b = loose_node(1, 0, 2), c = loose_node(3, 4, 0.5), d = loose_node(0, 0, 0.5);
    // The size grows linearly from 1 to 2 over length 1, and the integral of 1/size is ln 2, about
    // 0.69 elements.
    Segment graded{&a, &b, 0};
    current_ops.line_length(graded);
    EXPECT_DOUBLE_EQ(current_ops.line_element_count(graded), std::log(2.0));
    Segment uniform{&d, &c, 0};
    EXPECT_EQ(current_ops.line_length(uniform), 5);
    EXPECT_EQ(uniform.length, 5);
    EXPECT_EQ(current_ops.line_element_count(uniform), 10);
}

TEST_F(GeometryOpsTest, AngleAtSpecialCases) {
    Point o{0, 0}, east{1, 0}, north{0, 1};
    EXPECT_EQ(current_ops.angle_at(east, o, Point{1 + 1e-10, 0}), TWO_PI);  // coincident
    // The squared lengths are 1 and 2e-18, and 2^-56 is about 1.4e-17.
    EXPECT_EQ(current_ops.angle_at(east, o, Point{1e-9, 1e-9}), 0);          // product below 2^-56
    EXPECT_EQ(current_ops.angle_at(o, o, north), 0);                         // zero vector
    // The angle turned clockwise from u to v.
    EXPECT_NEAR(current_ops.angle_at(north, o, east), PI / 2, 1e-12);
    EXPECT_NEAR(current_ops.angle_at(east, o, north), 3 * PI / 2, 1e-12);
    // Straight angles fall short of pi by the damping.
    EXPECT_NEAR(current_ops.angle_at(east, o, Point{-1, 0}), PI - DAMPING, 1e-12);
}

TEST_F(GeometryOpsTest, DistanceToLineByCramersRule) {
    Point p{0, 0}, q{2, 0}, r{5, 3};
    // The third point is measured against the line through the first two; its foot (5, 0) lies
    // past q.
    EXPECT_EQ(current_ops.distance_to_line(p, q, r), 3);  // beyond the segment: distance to the line
    Point s{1, 1}, t{3, 3}, u{3, 1};
    EXPECT_DOUBLE_EQ(current_ops.distance_to_line(s, t, u), std::sqrt(2.0));
}

TEST_F(GeometryOpsTest, PointsCoincideAndSmallOps) {
    // These points are 4.2e-9 apart yet coincide, while 4e-9 along x alone is too far: each
    // coordinate is compared by itself.
    EXPECT_EQ(current_ops.points_coincide(Point{0, 0}, Point{3e-9, -3e-9}), 1);
    EXPECT_EQ(current_ops.points_coincide(Point{0, 0}, Point{4e-9, 0}), 0);
    EXPECT_EQ(current_ops.cross(Point{2, 3}, Point{5, 7}), 2 * 7 - 3 * 5);
    Point out;
    current_ops.point_on_line(Point{1, 1}, Point{5, 1}, 4, 1, out);
    EXPECT_EQ(out.x, 2);
    EXPECT_EQ(out.y, 1);
    Node n = loose_node(1.5, -2);
    double c[3];
    current_ops.output_coordinates(n, c);
    EXPECT_EQ(c[0], 1.5);
    EXPECT_EQ(c[1], -2);
    EXPECT_EQ(c[2], 0);
}
