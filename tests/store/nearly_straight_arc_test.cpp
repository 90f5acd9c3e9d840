// Arcs of very large radius: measured and placed from their chord, so that
// they come out as long as the chord plus the sagitta's share, whatever the
// radius; arcs that subtend the bound or more keep the damped geometry.
#include <cmath>
#include <string>

#include "size/arc_tri.h"
#include "size/distribute_over_pieces.h"
#include "store/contour.h"
#include "store/nearly_straight_arc.h"
#include "size/submesh_support.h"
#include "test_support.h"

namespace {

// The arc from a to b of the given radius, measured.
Arc measured(Node& a, Node& b, double radius) {
    Arc arc{&a, &b, radius, 0, 0, 0, 0, 0};
    current_ops.arc_geometry(arc);
    measure_nearly_straight(arc);
    return arc;
}

const double RADII[] = {16.5, -16.5, 1e3, -1e3, 1e9, -1e9};

}  // namespace

using NearlyStraightArcTest = KiromTest;

TEST_F(NearlyStraightArcTest, LengthAnglesAndMiddleComeFromTheChord) {
    for (double r : RADII) {
        Node a = loose_node(1, 0), b = loose_node(1, 1);
        Arc arc = measured(a, b, r);
        double theta = 2 * std::asin(0.5 / std::fabs(r));
        EXPECT_DOUBLE_EQ(arc.arc_length, std::fabs(r) * theta) << r;
        EXPECT_NEAR(r < 0 ? arc.start_angle - arc.end_angle : arc.end_angle - arc.start_angle,
                    theta, 1e-15)
            << r;
        // The middle lies the sagitta out of the chord, right of it for a
        // positive radius; the ends are where they were.
        Point middle, end;
        point_on_nearly_straight_arc(arc, (r < 0 ? -0.5 : 0.5) * arc.arc_length, middle);
        point_on_nearly_straight_arc(arc, (r < 0 ? -1 : 1) * arc.arc_length, end);
        double sagitta = 2 * std::fabs(r) * std::sin(theta / 4) * std::sin(theta / 4);
        EXPECT_NEAR(middle.x - 1, r < 0 ? -sagitta : sagitta, 1e-12 * sagitta + 1e-15) << r;
        EXPECT_NEAR(middle.y, 0.5, 1e-15) << r;
        EXPECT_NEAR(end.x, 1, 1e-15) << r;
        EXPECT_NEAR(end.y, 1, 1e-15) << r;
    }
}

// At 2 asin(1/32) = 0.06251 rad, just above the bound, nothing changes.
TEST_F(NearlyStraightArcTest, ArcsFromTheBoundUpKeepTheDampedGeometry) {
    for (double r : {16.0, -16.0, 4.0, 1.0, 0.5}) {
        Node a = loose_node(1, 0), b = loose_node(1, 1);
        Arc damped{&a, &b, r, 0, 0, 0, 0, 0};
        current_ops.arc_geometry(damped);
        Arc arc = measured(a, b, r);
        EXPECT_FALSE(nearly_straight(arc)) << r;
        EXPECT_EQ(arc.arc_length, damped.arc_length) << r;
        EXPECT_EQ(arc.start_angle, damped.start_angle) << r;
        EXPECT_EQ(arc.end_angle, damped.end_angle) << r;
    }
}

// The unit square with its right side an arc: the side is about as long as
// its chord, gets the chord's ten elements, and its nodes' angles are those
// of the circle (reflex on an inward arc).
TEST_F(NearlyStraightArcTest, SquareWithANearlyStraightSideMeshes) {
    for (double r : {1e3, -1e3, 1e9, -1e9}) {
        reset_program_state();
        ScratchDir dir;
        dir.write("c.dat", "1\n0\n4\n0 0 0.1 0\n1 0 0.1 0\nlin\n1 1 0.1 0\narc\n" +
                               std::to_string(r) + "\n0 1 0.1 0\nlin\nlin\n");
        dir.write("run.par", "Contour c.dat\nNoDraw\n");
        std::string err = run_pipeline_in(dir.dir(), "run.par");
        EXPECT_NE(err.find(".. Mesh valid for the finite element method.\n"), std::string::npos)
            << r << err;
        const ContourSide* side = nullptr;
        for (const ContourSide* s : side_list())
            if (s->kind == SIDE_ARC) side = s;
        ASSERT_NE(side, nullptr);
        EXPECT_NEAR(side->length, 1, 1e-7) << r;
        EXPECT_EQ(side->count, 10) << r;
    }
    Node p = loose_node(1, 0), m = loose_node(1.0000050000, 0.1), n = loose_node(1, 0.2);
    m.prev = &p;
    m.next = &n;
    double turn = 2 * std::asin(std::hypot(0.0000050000, 0.1) / 2e3);
    EXPECT_DOUBLE_EQ(nearly_straight_node_angle(m, 1e3), PI - turn);
    EXPECT_DOUBLE_EQ(nearly_straight_node_angle(m, -1e3), PI + turn);
}

double field(double x, double y) { return 0.5 + 0.25 * x + 0.125 * y; }

// The integral of 1/field along the arc, by Simpson's rule.
double ideal_count_along(const Arc& arc, double (*size)(double, double)) {
    const int n = 2000;
    double sign = arc.radius < 0 ? -1 : 1;
    double sum = 0;
    for (int k = 0; k <= n; ++k) {
        Point p;
        point_on_nearly_straight_arc(arc, sign * arc.arc_length * k / n, p);
        double w = k == 0 || k == n ? 1 : k % 2 ? 4 : 2;
        sum = sum + w / size(p.x, p.y);
    }
    return sum * arc.arc_length / (3 * n);
}

// Through a submesh the walk follows the arc by arc length: its pieces add
// up to the integral of 1/size along the arc (within the bend of the arc
// inside a unit cell, where the size is taken as linear along each piece),
// in either sense and at any radius.
TEST_F(NearlyStraightArcTest, WalkThroughTheSubmeshFollowsTheChord) {
    ScratchDir dir;
    std::vector<Node*> loop = make_loop({{1, 0.2, 9}, {1, 3.7, 9}, {2.3, 1, 9}, {3.1, 3.9, 9}});
    load_grid(dir, field, 4);
    for (double r : {1e3, -1e3, 1e9, -1e9}) {
        for (auto [a, b] : {std::pair{loop[0], loop[1]}, std::pair{loop[2], loop[3]}}) {
            Arc arc = measured(*a, *b, r);
            double m = 0;
            walk_arc(arc, [&](const Piece& p) { m = m + ideal_count(p); });
            double exact = ideal_count_along(arc, field);
            EXPECT_NEAR(m, exact, 1e-4 * exact) << r;
        }
    }
}
