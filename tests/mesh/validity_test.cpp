#include "mesh/validity.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mesh/corner_jacobian.h"
#include "mesh/mesh_quality.h"
#include "mesh/quad_grid.h"
#include "mesh/running_stats.h"
#include "store/blocks.h"
#include "base/run_outcome.h"
#include "store/live_counts.h"
#include "test_support.h"

namespace {

using Validity = KiromTest;

const char* const VALID = ".. Mesh valid for the finite element method.\n";

// Corners run counter-clockwise from the lower left, which makes the Jacobians positive. The size
// given to all four nodes is the wanted element size, independent of the side.
Element* square(double x, double y, double side, double size) {
    return grid_quad(grid_node(x, y, 0, size), grid_node(x + side, y, 0, size),
                     grid_node(x + side, y + side, 0, size), grid_node(x, y + side, 0, size));
}

// Corner 2 pushed inside: it folds there and nowhere else.
Element* folded() {
    // The edges meeting at corner 2 are (-0.8, 0.2) and (-0.2, 0.8). Their cross product is -0.64
    // + 0.04 = -0.6, and a quarter of it is the Jacobian -0.15. Corners 1 and 3 still have 0.05
    // and corner 0 has 0.25.
    return grid_quad(grid_node(0, 0), grid_node(1, 0), grid_node(0.2, 0.2), grid_node(0, 1));
}

// Stderr captures cannot be nested, so call this with no capture open. The run also fills the
// result fields of the elements.
std::string statistics_output() {
    testing::internal::CaptureStderr();
    check_validity_with_statistics();
    return testing::internal::GetCapturedStderr();
}

// The numbers are passed as text, padded to eight characters as in " 0.00000", so the tests pin
// the width and the five decimals too.
std::string stats_line(const char* mean, const char* deviation, const char* max, const char* min) {
    return std::string("Mean:") + mean + " Std. desv: " + deviation + " Max: " + max + " Min:" + min +
           "\n";
}

}  // namespace

TEST_F(Validity, UnitSquareIsPerfect) {
    Element* e = square(0, 0, 1, 1);
    live_element_count = 1;
    // Both edges at a corner have length 1 and are perpendicular: cross product 1, a quarter of it
    // 0.25, exact in binary.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(corner_jacobian(*e, k).det, 0.25);
    EXPECT_EQ(statistics_output(),
              std::string(VALID) + "Element Distorsion:\n" +
                  stats_line(" 0.00000", " 0.00000", " 0.00000", " 0.00000") +
                  "Internal angles:\n" +
                  stats_line("90.00000", " 0.00000", "90.00000", "90.00000") +
                  "Size log-ratios:\n" + stats_line(" 0.00000", " 0.00000", " 0.00000", " 0.00000"));
    EXPECT_EQ(e->shape_quality, 0.0);
    EXPECT_EQ(e->size_log_ratio, 0.0);
}

TEST_F(Validity, SizeTwoGivesTheQuarterLogRatio) {
    Element* a = square(0, 0, 1, 2);
    Element* b = square(1, 0, 1, 2);
    live_element_count = 2;
    std::string out = statistics_output();
    // Area 1 over the wanted area 2 * 2 is 0.25, and its logarithm is the -0.60206 printed below.
    EXPECT_EQ(a->size_log_ratio, std::log10(0.25));
    EXPECT_EQ(b->size_log_ratio, std::log10(0.25));
    EXPECT_NE(out.find("Size log-ratios:\n" + stats_line("-0.60206", " 0.00000", "-0.60206", "-0.60206")),
              std::string::npos)
        << out;
}

TEST_F(Validity, FoldedCornerIsReportedAndLeftOutOfTheDistortion) {
    Element* e = folded();
    live_element_count = 1;
    std::string out = statistics_output();
    // Comparing all the text before the first heading also proves that the other three corners
    // pass and that the valid verdict is withheld.
    EXPECT_EQ(out.substr(0, out.find("Element Distorsion:")),
              " ... Node 2 -- Element 1 -> Jac = -0.150000 (0.200000,0.200000)\n");
    // 2^28 marks a failing element. It is stored in the element but kept out of the statistics,
    // where it would swamp the maximum.
    EXPECT_EQ(e->shape_quality, 268435456.0);
    // No valid element: mean 0 over N = 1, no maximum, the minimum as it started.
    EXPECT_NE(out.find("Element Distorsion:\n" +
                       stats_line(" 0.00000", " 0.00000", " 0.00000", "1000000000.00000")),
              std::string::npos)
        << out;
}

TEST_F(Validity, PlainCheckPrintsOnlyTheVerdict) {
    square(0, 0, 1, 1);
    testing::internal::CaptureStderr();
    check_validity();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), VALID);
    Element* f = folded();
    // The element is second in the mesh, so printing 7 shows that the line takes the number field
    // and not the position. The square made earlier is checked again and adds no line.
    f->number = 7;
    testing::internal::CaptureStderr();
    check_validity();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              " ... Node 2 -- Element 7 -> Jac = -0.150000 (0.200000,0.200000)\n");
}

TEST_F(Validity, JacobianThresholdScalesWithArea2) {
    Element* e = square(0, 0, 1, 1);
    // The factor is 2^-28, so dividing and multiplying by it are exact and the threshold equals
    // the Jacobian 0.25 to the bit. Equality must pass.
    e->area2 = 0.25 / 3.725290298461914e-09;  // threshold exactly 0.25: passes
    testing::internal::CaptureStderr();
    check_validity();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), VALID);
    // One step up in area2 lifts the threshold just above 0.25, so the corners now fail, corner 0
    // being reported first.
    e->area2 = std::nextafter(e->area2, 1e300);
    testing::internal::CaptureStderr();
    check_validity();
    EXPECT_EQ(testing::internal::GetCapturedStderr().substr(0, 28), " ... Node 0 -- Element 1 -> ");
}

TEST_F(Validity, MeansDivideByTheLiveElementCount) {
    // A 2 x 1 rectangle has distortion 1.125 at every corner; the folded
    // element counts in N but not in the distortion sum.
    grid_quad(grid_node(0, 0), grid_node(2, 0), grid_node(2, 1), grid_node(0, 1));
    Element* bad = folded();
    // The one distortion counted is divided by two elements: 1.125 / 2 = 0.5625. Deviation,
    // maximum and minimum come from that single value, hence 0, 1.125 and 1.125.
    live_element_count = 2;
    std::string out = statistics_output();
    EXPECT_EQ(bad->shape_quality, 268435456.0);
    EXPECT_EQ(out.find(VALID), std::string::npos);
    EXPECT_NE(out.find("Element Distorsion:\n" +
                       stats_line(" 0.56250", " 0.00000", " 1.12500", " 1.12500")),
              std::string::npos)
        << out;
}

TEST_F(Validity, QualityCountsFailingElementsAndKeepsTheWorstOfTheOthersSilently) {
    testing::internal::CaptureStderr();
    MeshQuality empty = measure_mesh_quality();
    EXPECT_EQ(empty.invalid_elements, 0);
    EXPECT_EQ(empty.worst_distortion, 0.0);
    square(5, 5, 1, 1);
    grid_quad(grid_node(0, 0), grid_node(2, 0), grid_node(2, 1), grid_node(0, 1));  // 1.125
    // A perfect square on either side of the rectangle makes sure the worst value is kept, not the
    // first or the last.
    square(7, 7, 1, 1);
    folded();
    folded();
    MeshQuality q = measure_mesh_quality();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(q.invalid_elements, 2);
    EXPECT_DOUBLE_EQ(q.worst_distortion, 1.125);
}

TEST_F(Validity, EmptyMeshPrintsZerosNotNan) {
    // With no elements the divisor is 0, so the means need a guard. No corner fails either, so the
    // verdict is still valid.
    std::string out = statistics_output();
    std::string empty = stats_line(" 0.00000", " 0.00000", " 0.00000", "1000000000.00000");
    EXPECT_EQ(out, std::string(VALID) + "Element Distorsion:\n" + empty + "Internal angles:\n" +
                       empty + "Size log-ratios:\n" + empty);
}

TEST_F(Validity, ClockwiseElementHasNoLogRatio) {
    // Its area is negative: the logarithm is left out rather than printed as nan.
    Element* e = grid_quad(grid_node(0, 0), grid_node(0, 1), grid_node(1, 1), grid_node(1, 0));
    e->area2 = 2;
    live_element_count = 1;
    std::string out = statistics_output();
    EXPECT_EQ(out.find("nan"), std::string::npos) << out;
    EXPECT_EQ(e->size_log_ratio, 0.0);
    // The field alone could be 0 by calculation. The minimum still at its starting value shows
    // that no ratio entered the statistics.
    EXPECT_NE(out.find("Size log-ratios:\n" +
                       stats_line(" 0.00000", " 0.00000", " 0.00000", "1000000000.00000")),
              std::string::npos)
        << out;
}

TEST_F(Validity, AnglesComeFromCornerZerosDomain) {
    Domain* d = new_domains(1);
    d->ops = default_geometry_ops();
    // A constant 45 degrees cannot be mistaken for the true 90 of a square, so the output tells
    // which operations were used.
    d->ops.angle_at = [](const Point&, const Point&, const Point&) { return PI / 4; };
    Element* e = square(0, 0, 1, 1);
    e->nodes[0]->domain = d;
    square(5, 0, 1, 1);  // no domain: the operations stay as they are
    live_element_count = 2;
    // All eight angles must be 45: the second square keeps the operations set for the first, so
    // the order of the elements matters here.
    std::string out = statistics_output();
    EXPECT_NE(out.find("Internal angles:\n" + stats_line("45.00000", " 0.00000", "45.00000", "45.00000")),
              std::string::npos)
        << out;
}

TEST_F(Validity, RunningStatisticsAreOnePass) {
    RunningStats s;
    for (double v : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0}) s.add(v, v);
    EXPECT_EQ(s.count, 8u);
    EXPECT_EQ(s.sum, 40.0);
    EXPECT_DOUBLE_EQ(s.mean, 5.0);
    // m2 is the sum of squared distances from the mean, not yet divided: 9 + 1 + 1 + 1 + 0 + 0 + 4
    // + 16 = 32.
    EXPECT_DOUBLE_EQ(s.m2, 32.0);
    EXPECT_EQ(s.max, 9.0);
    EXPECT_EQ(s.min, 2.0);
    RunningStats negative;
    negative.add(-3.0, -3.0);
    // A maximum that started at 0 would stay there and hide the -3.
    EXPECT_EQ(negative.max, -3.0);  // the first value sets the maximum
}

TEST_F(Validity, DegenerateElementsFailAtEveryCorner) {
    // A repeated corner, an area2 that is not positive, a coordinate that is
    // not a number: each fails at all four corners, with the Jacobian line,
    // whatever the Jacobians say.
    struct Case {
        const char* name;
        // A function rather than a ready element, because the state is reset before each case and
        // the element must be made after that.
        Element* (*make)();
    };
    const Case cases[] = {
        {"repeated corner",
         [] {
             Node* a = grid_node(0, 0);
             Node* b = grid_node(1, 0);
             Element* e = grid_quad(a, b, a, grid_node(0, 1));
             e->area2 = 0;
             return e;
         }},
        {"zero area2",
         [] {
             Element* e = square(0, 0, 1, 1);
             // The threshold becomes 0 and all four Jacobians are 0.25, so comparing them would
             // pass the element; area2 itself has to be tested.
             e->area2 = 0;
             return e;
         }},
        {"area2 not a number",
         [] {
             Element* e = square(0, 0, 1, 1);
             // Comparisons with NaN are false, so a test written as "Jacobian below threshold"
             // would let this through.
             e->area2 = NAN;
             return e;
         }},
        {"coordinate not a number",
         [] {
             Element* e = square(0, 0, 1, 1);
             // Corner 0 uses corners 3, 0 and 1, so its own Jacobian is still 0.25, yet it must be
             // reported like the rest.
             e->nodes[2]->x = NAN;
             e->nodes[2]->y = NAN;
             return e;
         }},
    };
    for (const Case& c : cases) {
        // Starting over makes each case's element number 1, as the expected lines have it, and
        // keeps earlier bad elements from failing the check in its place.
        reset_program_state();
        Element* e = c.make();
        live_element_count = 1;
        testing::internal::CaptureStderr();
        check_validity();
        std::string plain = testing::internal::GetCapturedStderr();
        std::string statistics = statistics_output();
        for (const std::string& out : {plain, statistics}) {
            EXPECT_EQ(out.find(VALID), std::string::npos) << c.name << "\n" << out;
            for (int k = 0; k < 4; ++k)
                EXPECT_NE(out.find(" ... Node " + std::to_string(k) + " -- Element 1 -> Jac = "),
                          std::string::npos)
                    << c.name << "\n" << out;
        }
        EXPECT_EQ(e->shape_quality, 268435456.0) << c.name;
    }
}

TEST_F(Validity, DegenerateShapesFailAtTheirCorners) {
    // Each element has a positive Jacobian at every corner that the area2
    // criterion alone lets through. The sides in `interior` get a neighbour
    // element across them; the others lie on the mesh boundary, whose
    // angles and spacing are the outline's. The corners listed fail for
    // their shape, the others pass; scaling leaves the verdict as it is.
    using Corners = double[4][2];
    struct Case {
        const char* name;
        const Corners& xy;
        unsigned interior;  // bit i: the side from corner i to corner i + 1
        std::vector<int> failing;
    };
    const double tiny = 1e-6, flat = 2e-4, thin = 1e-12;
    const Corners almost_straight = {{0, 0}, {1, -flat}, {2, 0}, {1, 1}};
    const Corners rhombus = {{0, 0}, {1, -flat}, {2, 0}, {1, flat}};
    const Corners short_side = {{0, 0}, {1, 0}, {1 + tiny, tiny}, {0, 1}};
    const Corners collinear = {{0, 0}, {3, 0}, {2, thin}, {1, thin}};
    const Corners narrow = {{0, 0}, {1, 0}, {1, 0.0009}, {0, 0.0009}};
    const Corners just_bent = {{0, 0}, {1, -0.0006}, {2, 0}, {1, 1}};
    const Corners just_wide = {{0, 0}, {1, 0}, {1, 0.0011}, {0, 0.0011}};
    const Case cases[] = {
        {"a corner 0.02 degrees short of straight", almost_straight, 0xf, {1}},
        {"the same between two boundary sides", almost_straight, 0xc, {}},
        {"the same between a boundary side and an interior one", almost_straight, 0xd, {1}},
        {"a flat rhombus", rhombus, 0xf, {0, 1, 2, 3}},
        {"an interior side 1e-6 of the others", short_side, 0xf, {1, 2}},
        {"a boundary side 1e-6 of the others", short_side, 0xd, {}},
        {"four corners on a line but for 1e-12", collinear, 0xf, {0, 1, 2, 3}},
        {"a rectangle 1 x 0.0009", narrow, 0xf, {0, 1, 2, 3}},
        {"a corner just above the bound", just_bent, 0xf, {}},
        {"a rectangle 1 x 0.0011", just_wide, 0xf, {}},
    };
    for (const Case& c : cases)
        for (double scale : {1e-6, 1.0, 1e6}) {
            reset_program_state();
            const Corners& xy = c.xy;
            Node* n[4];
            for (int k = 0; k < 4; ++k) n[k] = grid_node(xy[k][0] * scale, xy[k][1] * scale);
            Element* e = grid_quad(n[0], n[1], n[2], n[3]);
            for (int i = 0; i < 4; ++i) {
                if (!(c.interior & (1u << i))) continue;
                // Across side p-q, outwards: q, p and two nodes beyond them.
                Node* p = n[i];
                Node* q = n[(i + 1) % 4];
                double ox = (q->y - p->y) / scale, oy = (p->x - q->x) / scale;
                double length = std::hypot(ox, oy);
                ox = ox / length * scale;
                oy = oy / length * scale;
                grid_quad(q, p, grid_node(p->x + ox, p->y + oy), grid_node(q->x + ox, q->y + oy))->number =
                    2 + i;
            }
            std::vector<int> failing;
            for (int k = 0; k < 4; ++k)
                if (!corner_passes(*e, k, corner_jacobian(*e, k))) failing.push_back(k);
            EXPECT_EQ(failing, c.failing) << c.name << " at scale " << scale;
            live_element_count = 1;
            testing::internal::CaptureStderr();
            check_validity();
            std::string out = testing::internal::GetCapturedStderr();
            for (int k = 0; k < 4; ++k) {
                bool line = out.find(" ... Node " + std::to_string(k) + " -- Element 1 -> Jac = ") !=
                            std::string::npos;
                EXPECT_EQ(line, std::find(failing.begin(), failing.end(), k) != failing.end())
                    << c.name << " " << k << "\n" << out;
            }
        }
}

TEST_F(Validity, NodeInNoElementIsAFault) {
    // A node that no live element uses (never used, or its element deleted)
    // is named after the Jacobian lines, and the mesh is not called valid.
    square(0, 0, 1, 1);
    Node* loose = grid_node(5, 6);
    loose->number = 9;
    Node* a = grid_node(3, 0);
    Node* b = grid_node(4, 0);
    Node* c = grid_node(4, 1);
    Node* d = grid_node(3, 1);
    Element* gone = grid_quad(a, b, c, d);
    gone->flags |= ELEM_DELETED;
    for (Node* n : gone->nodes) n->number = 20 + corner_position(*gone, n);
    b->flags |= NODE_DELETED;  // a deleted node is not in the mesh
    live_element_count = 1;
    const std::string lines = " ... Node 9 in no element (5.000000,6.000000)\n"
                              " ... Node 20 in no element (3.000000,0.000000)\n"
                              " ... Node 22 in no element (4.000000,1.000000)\n"
                              " ... Node 23 in no element (3.000000,1.000000)\n";
    testing::internal::CaptureStderr();
    check_validity();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), lines);
    std::string out = statistics_output();
    EXPECT_EQ(out.substr(0, out.find("Element Distorsion:")), lines);
    EXPECT_TRUE(run_not_as_asked());
}
