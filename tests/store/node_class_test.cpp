/*
 * Pins down, mostly by tables of cases, how a node's angle, flags and degree give its split weight
 * and angle class, and how an ideal element count becomes an integer of wanted parity. The
 * functions are called directly on values or on nodes built here, so the tests need no loaded
 * mesh.
 */
#include <cmath>
#include <limits>

#include "base/rounding.h"
#include "mesh/split_search.h"
#include "store/geometry_ops.h"
#include "store/node_class.h"
#include "test_support.h"

namespace {
Node node_with(double angle, uint32_t flags, int32_t degree = 2) {
    Node n{};
    n.angle = angle;
    n.flags = flags;
    n.degree = degree;
    return n;
}
}  // namespace

TEST(SplitWeight, ByFlagsAngleAndDegree) {
    struct Case {
        double angle;
        uint32_t flags;
        int32_t degree;
        double weight;
    };
    const double right = PI / 2, third = 2.0943951023931953;
    // Contour and layer nodes weigh 20 below 120 degrees and 0 from there on, or -1 if reflex. The
    // tolerance 2^-28 is about 3.7e-9, so 2e-9 short still counts as wide and 1e-8 short does not.
    // Without flags the degree decides.
    const Case cases[] = {
        {third, NODE_CONTOUR, 2, 0.0},                       // exactly 120 degrees is wide
        {third, NODE_CONTOUR | NODE_REFLEX, 2, -1.0},
        {third * (1 - 2e-9), NODE_CONTOUR, 2, 0.0},          // within 2^-28 relative
        {third * (1 - 1e-8), NODE_CONTOUR, 2, 20.0},
        {right, NODE_CONTOUR, 2, 20.0},
        {right, NODE_LAYER, 2, 20.0},
        {PI, NODE_LAYER, 2, 0.0},
        {PI, NODE_OPEN, 2, 5.0},
        {right, NODE_OPEN, 2, 18.0},
        {right, 0, 2, 7.0},
        {right, 0, 3, 5.0},
        {right, 0, 4, 9.0},
        {right, 0, 5, 12.0},
        {right, 0, 0, 18.0},
        {right, 0, 1, 18.0},
        {right, 0, 6, 18.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split_weight(node_with(c.angle, c.flags, c.degree)), c.weight)
            << c.angle << " " << c.flags << " " << c.degree;
}

TEST(ClassifyAngle, ReplacesTheClassAndKeepsOtherBits) {
    struct Case {
        double angle;
        uint32_t cls;
    };
    // The bounds are 120, 210 and 320 degrees, and each belongs to the class above it. There is no
    // tolerance here: 1e-12 below 120 degrees is already the lower class.
    const Case cases[] = {
        {2.0943951023931953 - 1e-12, NODE_ANGLE_LT120}, {2.0943951023931953, NODE_ANGLE_LT210},
        {3.6651914291880923, NODE_ANGLE_LT320},         {5.585053606381854, NODE_ANGLE_GE320},
        {0.1, NODE_ANGLE_LT120},
    };
    for (const Case& c : cases) {
        // Two class bits are set at once, so a stale one shows if the old class is not cleared in
        // full.
        Node n = node_with(c.angle, NODE_ANGLE_GE320 | NODE_ANGLE_LT120 | NODE_OPEN | NODE_FRONT);
        classify_angle(n);
        EXPECT_EQ(n.flags, c.cls | NODE_OPEN | NODE_FRONT) << c.angle;
    }
}

TEST(RoundToParity, Table) {
    struct Case {
        double x;
        uint32_t p;
        uint32_t r;
    };
    // Every row fits cutting to an integer and adding one if the parity is wrong, with 2 in place
    // of 0: 3.7 for even gives 3, then 4.
    const Case cases[] = {{3.2, 0, 4}, {3.7, 0, 4}, {2.4, 1, 3}, {2.6, 1, 3}, {0.3, 0, 2},
                          {0.3, 1, 1}, {1.2, 0, 2}, {5.5, 1, 5}, {1.7, 1, 1}, {0, 0, 2}};
    for (const Case& c : cases) EXPECT_EQ(round_to_parity(c.x, c.p), c.r) << c.x << " " << c.p;
}

TEST(RoundToParity, CountsThatAreNotNumbersBecomeTheSmallestCount) {
    // Converting NaN, infinity or a negative value straight to an unsigned integer is undefined in
    // C++, so these must be caught before the cast.
    EXPECT_EQ(truncate_count(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(truncate_count(std::numeric_limits<double>::infinity()), 0u);
    EXPECT_EQ(truncate_count(-3), 0u);
    EXPECT_EQ(truncate_count(7.9), 7u);
    EXPECT_EQ(round_to_parity(std::numeric_limits<double>::quiet_NaN(), 0), 2u);
    EXPECT_EQ(round_to_parity(std::numeric_limits<double>::infinity(), 1), 3u);
}

TEST(WeightedSum, AccumulatesInOrder) {
    const double t[6] = {1, 2, 3, 4, 5, 6};
    const double w[6] = {0.5, 0.25, 0, 1, 0.1, 2};
    // Floating-point addition depends on grouping, so the brackets spell out the order from left
    // to right.
    EXPECT_EQ(weighted_sum6(t, w), ((((0.5 + 0.5) + 0) + 4) + 0.5) + 12);
    EXPECT_EQ(squared_distance(Point{1, 2}, Point{4, 6}), 25);
}
