// Area, containment and cut tests of loops with circular sides, against
// areas and places worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "store/loop_shape.h"

namespace {

constexpr double PI_ = 3.141592653589793;
constexpr double TOL = 1e-9;

// The unit circle as two arcs, either way round.
std::vector<LoopEdge> circle(bool clockwise) {
    double r = clockwise ? -1 : 1;
    Point a{-1, 0}, b{1, 0};
    if (clockwise) return {{a, b, true, r}, {b, a, true, r}};
    return {{a, b, true, r}, {b, a, true, r}};
}

// The unit square with its top side an arc of radius r from (1, 1) to (0, 1).
std::vector<LoopEdge> arched_square(double r) {
    return {{{0, 0}, {1, 0}, false, 0}, {{1, 0}, {1, 1}, false, 0}, {{1, 1}, {0, 1}, true, r}, {{0, 1}, {0, 0}, false, 0}};
}

}  // namespace

TEST(LoopShape, SignedAreaCountsTheArcsSegments) {
    // Radius 1 over a chord of 1: a segment of 1/2 (pi/3 - sin(pi/3)).
    const double segment = 0.5 * (PI_ / 3 - std::sin(PI_ / 3));
    struct Case {
        std::vector<LoopEdge> loop;
        double area;
    } cases[] = {
        {circle(false), PI_},
        {circle(true), -PI_},
        {arched_square(1), 1 + segment},   // bulging out, right of the travel
        {arched_square(-1), 1 - segment},  // bulging in
        {arched_square(0.5), 1 + PI_ / 8},  // a half circle
    };
    for (const Case& c : cases) EXPECT_NEAR(loop_signed_area(c.loop), c.area, 1e-12);
}

TEST(LoopShape, PointsInTheArcsSegmentsAreInsideOrOutsideAsTheBulge) {
    struct Case {
        double r;
        Point p;
        int where;
    } cases[] = {
        {1, {0.5, 1.1}, LOOP_INSIDE},     // in the outward bulge, above the chord
        {1, {0.5, 1.2}, LOOP_OUTSIDE},    // above the bulge (its top is at 1.134)
        {-1, {0.5, 0.9}, LOOP_OUTSIDE},   // in the inward bulge
        {-1, {0.5, 0.8}, LOOP_INSIDE},
        {1, {0.5, 1 + (1 - std::sqrt(0.75))}, LOOP_ON},  // the top of the arc
        {1, {1, 0.5}, LOOP_ON},
        {1, {1.5, 0.5}, LOOP_OUTSIDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(point_in_loop(c.p, arched_square(c.r), TOL), c.where) << c.r << " " << c.p.x << " " << c.p.y;
    EXPECT_EQ(point_in_loop({0, 0.99}, circle(true), TOL), LOOP_INSIDE);
    EXPECT_EQ(point_in_loop({0, 1.01}, circle(false), TOL), LOOP_OUTSIDE);
}

TEST(LoopShape, CutsMeetArcsAndSidesButNotAtSharedEnds) {
    const LoopEdge bulge{{1, 1}, {0, 1}, true, 1};  // top reaches 1.134
    const LoopEdge side{{0, 0}, {1, 0}, false, 0};
    struct Case {
        Point p, q;
        const LoopEdge* e;
        bool meets;
    } cases[] = {
        {{0.5, 0.5}, {0.5, 1.1}, &bulge, false},  // ends under the arc
        {{0.5, 0.5}, {0.5, 1.2}, &bulge, true},   // crosses it
        {{0.5, 0.5}, {1, 1}, &bulge, false},      // ends at its end
        {{0, 1}, {1, 1}, &bulge, false},          // its chord: meets only the ends
        {{-0.1, 1.06}, {1.1, 1.06}, &bulge, true},  // twice, inside its span
        {{0.5, 0.5}, {0.5, -0.5}, &side, true},
        {{0.5, 0.5}, {1, 0}, &side, false},       // ends at its end
        {{0.5, 0.5}, {0.5, 0}, &side, true},      // touches it
        {{-1, 0}, {0, 0}, &side, false},          // shares an end, runs away from it
        {{2, 0}, {1, 0}, &side, false},
        {{2, 0}, {0.5, 0}, &side, true},          // runs along it
    };
    for (const Case& c : cases)
        EXPECT_EQ(cut_meets_edge(c.p, c.q, *c.e, TOL), c.meets) << c.p.x << "," << c.p.y << " " << c.q.x << "," << c.q.y;
}
