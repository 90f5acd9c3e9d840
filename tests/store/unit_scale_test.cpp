// Choosing the power-of-two scale for geometry far from the unit's size,
// and the lengths the program prints scaled back to the input's units.
#include <cmath>

#include "mesh/corner_jacobian.h"
#include "mesh/dump_loop.h"
#include "store/geometry_ops.h"
#include "store/nodes.h"
#include "store/records.h"
#include "store/sides.h"
#include "store/unit_scale.h"
#include "test_support.h"

namespace {

using UnitScale = KiromTest;

Node* vertex(double x, double y, double size) {
    Node* n = new_node();
    n->x = x;
    n->y = y;
    n->size = size;
    return n;
}

TEST_F(UnitScale, GeometryFarFromTheUnitIsScaledIntoOneToTwoByAPowerOfTwo) {
    struct Case {
        double width, height;
        int exponent;  // 2^exponent wanted, 0 for none
    };
    const Case cases[] = {
        {0.01, 0.005, 7},             // 0.01 * 2^7 = 1.28
        {0.005, 0.01, 7},             // the larger extent decides
        {0.0625, 0.001, 0},           // 2^-4 is meshed as it is
        {0.0624, 0.001, 5},           // just below: 0.0624 * 2^5 = 1.9968
        {0x1p-30, 0x1p-31, 30},       // exactly 1 after scaling
        {0, 0, 0},                    // a single point has no extent
        {4, 2, 0},
        {1023.5, 1, 0},               // just below 2^10
        {1024, 1, -10},               // 2^10 is scaled to 1
        {1e6, 1, -19},                // 1e6 * 2^-19 = 1.907...
        {3, 0x1p40, -40},
    };
    for (const Case& c : cases) {
        reset_program_state();
        Node* a = vertex(0, 0, c.width / 4);
        Node* b = vertex(c.width, c.height, c.width / 4);
        ContourSide* s = new_side();
        s->radius = -c.width;
        ASSERT_EQ(wanted_unit_exponent(), c.exponent) << c.width;
        apply_unit_scale(c.exponent);
        double f = std::ldexp(1.0, c.exponent);
        EXPECT_EQ(b->x, c.width * f) << c.width;
        EXPECT_EQ(b->y, c.height * f) << c.width;
        EXPECT_EQ(a->size, c.width / 4 * f) << c.width;
        EXPECT_EQ(s->radius, -c.width * f) << c.width;
        EXPECT_EQ(length_in(3), 3 * f) << c.width;
        EXPECT_EQ(length_out(b->x), c.width) << c.width;
        EXPECT_EQ(area_out(b->x * b->y), c.width * c.height) << c.width;
        double out[3];
        default_output_coordinates(*b, out);
        EXPECT_EQ(out[0], c.width);
        EXPECT_EQ(out[1], c.height);
    }
}

// A clockwise square of side 0.01, meshed at 1.28: the failure line and the
// loop dump give the Jacobian and the points in the input's units.
TEST_F(UnitScale, PrintedLengthsAreInTheInputsUnits) {
    Node* p[4] = {vertex(0, 0, 1), vertex(0, 0.01, 1), vertex(0.01, 0.01, 1), vertex(0.01, 0, 1)};
    apply_unit_scale(wanted_unit_exponent());
    ASSERT_EQ(p[2]->x, 1.28);
    Element e{};
    e.number = 1;
    e.area2 = 1;
    for (int k = 0; k < 4; ++k) {
        e.nodes[k] = p[k];
        p[k]->next = p[(k + 1) % 4];
        p[(k + 1) % 4]->prev = p[k];
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(report_if_invalid(e, 2, corner_jacobian(e, 2)));
    dump_loop(*p[0]);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              " ... Node 2 -- Element 1 -> Jac = -0.000025 (0.010000,0.010000)\n"
              "(0.000,0.000)(0.000,0.010)(0.010,0.010)(0.010,0.000)");
}

}  // namespace
