#include <cmath>
#include <vector>

#include "store/node_class.h"
#include "store/nodes.h"
#include "store/subdivide.h"
#include "test_support.h"

namespace {

// Inner nodes are compared with this value as a whole, so a flag that the subdivision drops or
// adds shows up. The parts share no bits, otherwise the sum would not equal their union.
constexpr uint32_t CONTOUR_FLAGS = 0x300 + NODE_OPEN + NODE_CONTOUR;

// Leaves next and prev alone. The caller must link the node into a loop before subdividing,
// because the angles at the ends need the neighbours outside the segment.
Node* node_at(double x, double y, double size) {
    Node* n = new_node();
    n->x = x;
    n->y = y;
    n->size = size;
    n->flags = NODE_OPEN | NODE_CONTOUR | NODE_VERTEX;
    n->degree = 2;
    return n;
}

// A triangular loop c -> a -> b -> c, so that a and b have real neighbours.
struct Span {
    Node* a;
    Node* b;
    Node* c;
};

// Sets all six links, overwriting earlier ones. A test that needs a fourth node or a broken link
// patches the result afterwards.
Span loop_through(Node* a, Node* b, Node* c) {
    a->next = b;
    b->prev = a;
    b->next = c;
    c->prev = b;
    c->next = a;
    a->prev = c;
    return Span{a, b, c};
}

// The nodes strictly between a and b, following next; checks that the
// prev links run back the same way.
std::vector<Node*> inner_nodes(const Node* a, const Node* b) {
    std::vector<Node*> inner;
    for (Node* p = a->next; p != b; p = p->next) {
        EXPECT_EQ(p->prev->next, p);
        inner.push_back(p);
        // A wrong next link could make the walk circle without meeting b. The bound ends it, and
        // the size check in the test then fails instead of the run hanging.
        if (inner.size() > 1000) break;
    }
    EXPECT_EQ(b->prev->next, b);
    return inner;
}

class SubdivideTest : public KiromTest {};

TEST_F(SubdivideTest, UniformLinePlacesUnitNodesByRunningSums) {
    Span sp = loop_through(node_at(0, 0, 1), node_at(10, 0, 1), node_at(5, 5, 1));
    Segment s{sp.a, sp.b, 0};
    current_ops.line_length(s);
    double ideal = current_ops.line_element_count(s);
    // The return value counts elements, not nodes: 10 elements need 9 inner nodes.
    EXPECT_EQ(subdivide_line(s, ideal, 10, CONTOUR_FLAGS), 10);
    std::vector<Node*> inner = inner_nodes(sp.a, sp.b);
    ASSERT_EQ(inner.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        Node& n = *inner[k];
        // Exact comparison is possible because adding 1 repeatedly has no rounding error at these
        // magnitudes.
        EXPECT_EQ(n.x, k + 1.0);
        EXPECT_EQ(n.y, 0.0);
        EXPECT_EQ(n.size, 1.0);
        // Inner nodes of a straight line get the constant itself, not an angle computed from
        // coordinates that could miss it by a rounding error.
        EXPECT_EQ(n.angle, PI);
        EXPECT_EQ(n.degree, 2);
        EXPECT_EQ(n.flags, CONTOUR_FLAGS);
        EXPECT_EQ(n.area_term, current_ops.cross(*n.prev, n));
        EXPECT_EQ(n.weight, split_weight(n));
    }
    // The area term belongs to the edge arriving at a node. The edge into b now starts at the last
    // inner node, so b's term has to be renewed, and a's angle likewise depends on its new
    // successor.
    EXPECT_EQ(sp.b->area_term, current_ops.cross(*inner[8], *sp.b));
    EXPECT_EQ(sp.a->angle, current_ops.angle_at(*sp.c, *sp.a, *inner[0]));
}

TEST_F(SubdivideTest, UniformPositionsAccumulateRatherThanMultiply) {
    // Size 0.1 over length 1 gives 10 steps of a length that binary floating point cannot hold
    // exactly, so the order of the additions is visible in the last digit.
    Span sp = loop_through(node_at(0, 0, 0.1), node_at(1, 0, 0.1), node_at(0.5, 1, 0.1));
    Segment s{sp.a, sp.b, 1};
    subdivide_line(s, 10, 10, NODE_OPEN);
    std::vector<Node*> inner = inner_nodes(sp.a, sp.b);
    ASSERT_EQ(inner.size(), 9u);
    double sum = 0;
    for (int k = 0; k < 9; ++k) {
        // After eight additions the sum is 0.7999999999999999, while 8 * 0.1 gives 0.8. Computing
        // positions as k times the step would therefore fail at inner[7].
        sum = sum + 0.1;
        EXPECT_EQ(inner[k]->x, sum);
    }
    // The running sum and the product differ here.
    EXPECT_EQ(inner[7]->x, 0.7999999999999999);
}

// count may be negative, while returned is its magnitude: -5 asks for 5 elements and reports 5.
struct GradedCase {
    int count;
    int returned;
};

class GradedLineTest : public KiromTest, public ::testing::WithParamInterface<GradedCase> {};

// Sizes 1 and 3 over length 10: node k sits at 5*(3^(k/n) - 1) with size
// 3^(k/n), and the n-th step ends at 10.
TEST_P(GradedLineTest, NodesFollowTheGeometricGrading) {
    const GradedCase& gc = GetParam();
    int n = std::abs(gc.count);
    Span sp = loop_through(node_at(0, 0, 1), node_at(10, 0, 3), node_at(5, 5, 2));
    Segment s{sp.a, sp.b, 0};
    current_ops.line_length(s);
    double ideal = current_ops.line_element_count(s);
    // The size grows as 1 + x/5 along the line, and the integral of 1/size from 0 to 10 is 5 * ln
    // 3, about 5.49. The counts 5 and 6 lie on either side of it.
    EXPECT_NEAR(ideal, 5 * std::log(3.0), 1e-14);
    EXPECT_EQ(subdivide_line(s, ideal, gc.count, NODE_OPEN), gc.returned);
    std::vector<Node*> inner = inner_nodes(sp.a, sp.b);
    ASSERT_EQ(inner.size(), static_cast<size_t>(n - 1));
    // Spreading the ideal count over n steps makes the last step end at b. For n = 5, rho is about
    // 1.0986 and r = exp(2 * rho / 10) = 3^(1/5), about 1.2457; the 2 is the size difference 3 -
    // 1.
    double rho = ideal / n;
    double r = std::exp(2 * rho / 10);
    double c = 1;
    for (int k = 1; k < n; ++k) {
        Node& m = *inner[k - 1];
        double power = std::pow(3.0, k / static_cast<double>(n));
        EXPECT_NEAR(m.x, 5 * (power - 1), 1e-12);
        EXPECT_NEAR(m.size, power, 1e-12);
        c = c * r;
        // The size must be the running product bit for bit. The closed form above it agrees only
        // within a tolerance.
        EXPECT_EQ(m.size, c);
        EXPECT_EQ(m.angle, PI);
    }
    // The chain stops one step before b, so this takes the missing step from the last inner node
    // to show that the grading closes on the end point.
    double last = inner.back()->x + graded_step(10, rho, inner.back()->size, 1, 3);
    EXPECT_NEAR(last, 10, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Counts, GradedLineTest,
                         ::testing::Values(GradedCase{5, 5}, GradedCase{6, 6}, GradedCase{-5, 5},
                                           GradedCase{-6, 6}));

TEST_F(SubdivideTest, NegativeCountGivesTheSameNodes) {
    std::vector<double> xs[2];
    for (int sign = 0; sign < 2; ++sign) {
        // Starts both runs from the same program state. Only plain numbers are kept from the first
        // run, so nothing refers to its nodes afterwards.
        reset_program_state();
        Span sp = loop_through(node_at(0, 0, 0.5), node_at(4, 3, 2), node_at(0, 3, 1));
        Segment s{sp.a, sp.b, 5};
        subdivide_line(s, 4.2, sign ? -7 : 7, NODE_OPEN);
        // Both coordinates grow along the line from (0,0) to (4,3), so their sum is enough to tell
        // positions apart.
        for (Node* p : inner_nodes(sp.a, sp.b)) xs[sign].push_back(p->x + p->y);
    }
    EXPECT_EQ(xs[0], xs[1]);
    EXPECT_EQ(xs[0].size(), 6u);
}

TEST_F(SubdivideTest, SingleElementJoinsTheEndsDirectly) {
    Node* a = node_at(0, 0, 1);
    Node* b = node_at(1, 0, 1);
    Node* c = node_at(0, 1, 1);
    Node* stray = node_at(9, 9, 1);
    loop_through(a, stray, c);  // a's next is not b before the call
    // Leaves both ends pointing at stray, so the call has to set a->next and b->prev itself even
    // though it places no node.
    b->prev = stray;
    b->next = c;
    c->prev = b;
    int before = node_pool.count();
    Segment s{a, b, 1};
    EXPECT_EQ(subdivide_line(s, 1, 1, NODE_OPEN), 1);
    EXPECT_EQ(node_pool.count(), before);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(a->area_term, current_ops.cross(*c, *a));
    EXPECT_EQ(b->area_term, current_ops.cross(*a, *b));
    // The joined loop is the right triangle (0,0), (1,0), (0,1), with 90 degrees at a and 45 at b.
    EXPECT_NEAR(a->angle, PI / 2, 2e-3);
    EXPECT_NEAR(b->angle, PI / 4, 2e-3);
}

TEST_F(SubdivideTest, ReflexBitIsSetOnEndsAndNeverCleared) {
    // b's interior angle is 270 degrees; a is convex but already flagged.
    Node* a = node_at(0, 0, 1);
    Node* b = node_at(1, 0, 1);
    Node* c = node_at(1, -1, 1);
    Node* d = node_at(-1, 1, 1);
    // Closes the loop as c -> a first; the four assignments below then put d between c and a.
    loop_through(a, b, c);
    c->next = d;
    d->prev = c;
    d->next = a;
    a->prev = d;
    // a turns by 45 degrees to the left, an interior angle of 135, so the subdivision has no cause
    // to set this bit. Finding it afterwards shows that it was kept.
    a->flags |= NODE_REFLEX;
    Segment s{a, b, 1};
    subdivide_line(s, 2, 2, NODE_OPEN);
    EXPECT_GT(b->angle, REFLEX_ANGLE);
    EXPECT_TRUE(b->flags & NODE_REFLEX);
    EXPECT_LT(a->angle, PI);
    EXPECT_TRUE(a->flags & NODE_REFLEX);
    EXPECT_FALSE(a->next->flags & NODE_REFLEX);
}

// Quarter circle of radius 2 about the origin: from (2,0) to (0,2)
// counter-clockwise with radius 2, or back clockwise with radius -2.
struct ArcCase {
    double ax, ay, bx, by, radius;
};

class ArcSubdivideTest : public KiromTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcSubdivideTest, GradedNodesLieOnTheCircleInTheArcsDirection) {
    const ArcCase& ac = GetParam();
    Node* a = node_at(ac.ax, ac.ay, 0.5);
    Node* b = node_at(ac.bx, ac.by, 1.5);
    // The third node changes sides with the arc's direction, so the loop runs counter-clockwise in
    // both cases and the interior stays on the left.
    Node* c = node_at(ac.radius > 0 ? -3 : 3, ac.radius > 0 ? -3 : 3, 1);
    loop_through(a, b, c);
    Arc arc{a, b, ac.radius, 0, 0, 0, 0, 0};
    // Must come before the centre is read below. A quarter of a circle of radius 2 has length 2 *
    // PI / 2 = PI.
    double L = current_ops.arc_geometry(arc);
    EXPECT_NEAR(L, PI, 1e-2);
    double ideal = current_ops.arc_element_count(arc);
    subdivide_arc(arc, ideal, 4, CONTOUR_FLAGS);
    std::vector<Node*> inner = inner_nodes(a, b);
    ASSERT_EQ(inner.size(), 3u);
    double rho = ideal / 4, d = 0, c_size = 0.5, r = std::exp(1.0 * rho / L);
    double previous_polar = std::atan2(a->y, a->x);
    for (Node* m : inner) {
        // The step uses the size at its start, so the distance advances before the size grows.
        // Swapping the two lines would give different expected positions.
        d = d + graded_step(L, rho, c_size, 0.5, 1.5);
        c_size = c_size * r;
        EXPECT_NEAR(std::hypot(m->x - arc.centre_x, m->y - arc.centre_y), 2, 1e-12);
        // On an arc the stored size is interpolated linearly at the distance reached. The running
        // product c_size only drives the steps, unlike on a line, where it is the node's size.
        EXPECT_EQ(m->size, 0.5 + (1.5 - 0.5) * d / L);
        // The quarter circle stays between 0 and PI / 2, so the polar angle never wraps and a
        // plain comparison tells the direction.
        double polar = std::atan2(m->y, m->x);
        if (ac.radius > 0)
            EXPECT_GT(polar, previous_polar);
        else
            EXPECT_LT(polar, previous_polar);
        previous_polar = polar;
        EXPECT_EQ(m->degree, 2);
        // Needs both neighbours, so it matches only if the angle was taken with the following
        // node's position known.
        EXPECT_EQ(m->angle, current_ops.angle_at(*m->prev, *m, *m->next));
        EXPECT_EQ(m->weight, split_weight(*m));
        EXPECT_EQ(m->area_term, current_ops.cross(*m->prev, *m));
        // Seen from inside the loop a convex arc bulges out, a clockwise one in.
        EXPECT_EQ((m->flags & NODE_REFLEX) != 0, ac.radius < 0);
        EXPECT_EQ(m->flags & ~NODE_REFLEX, CONTOUR_FLAGS);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, ArcSubdivideTest,
                         ::testing::Values(ArcCase{2, 0, 0, 2, 2}, ArcCase{0, 2, 2, 0, -2}));

// Both arcs run from size 0.5 to 1.5, so the sizes must match in order from a to b whatever the
// sign of the radius.
TEST_F(SubdivideTest, ClockwiseArcGradesLikeTheCounterClockwiseOne) {
    std::vector<double> sizes[2];
    for (int cw = 0; cw < 2; ++cw) {
        reset_program_state();
        Node* a = node_at(cw ? 0 : 2, cw ? 2 : 0, 0.5);
        Node* b = node_at(cw ? 2 : 0, cw ? 0 : 2, 1.5);
        loop_through(a, b, node_at(-3, -3, 1));
        Arc arc{a, b, cw ? -2.0 : 2.0, 0, 0, 0, 0, 0};
        current_ops.arc_geometry(arc);
        subdivide_arc(arc, current_ops.arc_element_count(arc), 5, NODE_OPEN);
        for (Node* m : inner_nodes(a, b)) sizes[cw].push_back(m->size);
    }
    ASSERT_EQ(sizes[0].size(), 4u);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(sizes[0][k], sizes[1][k], 1e-9);
}

TEST_F(SubdivideTest, UniformArcStepsEvenlyAndSingleElementArcPlacesNothing) {
    Node* a = node_at(1, 0, 1);
    Node* b = node_at(-1, 0, 1);
    loop_through(a, b, node_at(0, -1, 1));
    Arc arc{a, b, 1, 0, 0, 0, 0, 0};
    double L = current_ops.arc_geometry(arc);
    // With size 1 throughout, the ideal count equals the length, and three elements give steps of
    // L / 3 along the half circle.
    subdivide_arc(arc, L, 3, NODE_OPEN);
    std::vector<Node*> inner = inner_nodes(a, b);
    ASSERT_EQ(inner.size(), 2u);
    Point expected;
    current_ops.point_on_arc(arc, L / 3, expected);
    EXPECT_EQ(inner[0]->x, expected.x);
    EXPECT_EQ(inner[0]->y, expected.y);
    // Written as a sum because the second position is reached by adding a second step to the
    // first.
    current_ops.point_on_arc(arc, L / 3 + L / 3, expected);
    EXPECT_EQ(inner[1]->x, expected.x);
    EXPECT_EQ(inner[1]->size, 1.0);

    Node* p = node_at(0, 0, 1);
    Node* q = node_at(1, 1, 1);
    loop_through(p, q, node_at(1, 0, 1));
    Arc one{p, q, 1, 0, 0, 0, 0, 0};
    current_ops.arc_geometry(one);
    int before = node_pool.count();
    subdivide_arc(one, 1, 1, NODE_OPEN);
    EXPECT_EQ(node_pool.count(), before);
    EXPECT_EQ(p->next, q);
    EXPECT_EQ(q->prev, p);
}

// The chain is shared by two loops: one passes it from U to V, the other arrives from X at V, runs
// back to U and leaves to Y. The reversal adapts the links, angles, flags and area terms for the
// second loop.
TEST_F(SubdivideTest, ReverseSplitChainRunsTheInnerNodesBackwards) {
    // A split line U=(0,0) -> V=(4,0) with three inner nodes, built by the
    // line subdivision; X and Y are the neighbours in the second sub-loop.
    Node* U = node_at(0, 0, 1);
    Node* V = node_at(4, 0, 1);
    Node* X = node_at(4, -1, 1);
    Node* Y = node_at(0, -1, 1);
    U->prev = Y;
    U->next = V;
    V->prev = U;
    V->next = X;
    Segment s{U, V, 4};
    subdivide_line(s, 4, 4, NODE_OPEN);
    // Taken before the reversal, because the walk from U along next no longer leads to V
    // afterwards.
    std::vector<Node*> p = inner_nodes(U, V);
    ASSERT_EQ(p.size(), 3u);
    X->next = V;
    Y->prev = U;
    // The extra bit makes any rewriting of U's flags visible.
    U->flags = NODE_OPEN | 0x4000;
    reverse_split_chain(*U, *V, *X, *Y);

    EXPECT_EQ(V->next, p[2]);
    EXPECT_EQ(p[2]->next, p[1]);
    EXPECT_EQ(p[1]->next, p[0]);
    EXPECT_EQ(p[0]->next, U);
    EXPECT_EQ(U->next, Y);
    EXPECT_EQ(U->prev, p[0]);
    EXPECT_EQ(p[0]->prev, p[1]);
    EXPECT_EQ(p[1]->prev, p[2]);
    EXPECT_EQ(p[2]->prev, V);
    EXPECT_EQ(V->prev, X);
    for (Node* m : p) {
        EXPECT_EQ(m->angle, PI);
        EXPECT_FALSE(m->flags & NODE_OPEN);
        EXPECT_FALSE(m->flags & NODE_REFLEX);
        // The edge arriving at m now comes from the opposite neighbour, so the old area term no
        // longer applies.
        EXPECT_EQ(m->area_term, current_ops.cross(*m->prev, *m));
        EXPECT_EQ(m->weight, split_weight(*m));
    }
    EXPECT_EQ(U->flags, NODE_OPEN | 0x4000u);
    EXPECT_TRUE(V->flags & NODE_OPEN);
    EXPECT_EQ(U->area_term, current_ops.cross(*p[0], *U));
    EXPECT_EQ(V->area_term, current_ops.cross(*X, *V));
}

TEST_F(SubdivideTest, ReverseSplitChainFlipsAnglesAndMarksReflexNodes) {
    Node* U = node_at(0, 0, 1);
    Node* V = node_at(2, 0, 1);
    Node* X = node_at(2, -1, 1);
    Node* Y = node_at(0, -1, 1);
    Node* m = node_at(1, 0.2, 1);
    U->next = m;
    m->prev = U;
    m->next = V;
    V->prev = m;
    // Set by hand and different from the angle the coordinates give, so the result proves that the
    // stored angle is turned into its complement: 2 * PI - 2.5 is about 3.78, more than PI and
    // hence reflex.
    m->angle = 2.5;
    X->next = V;
    Y->prev = U;
    reverse_split_chain(*U, *V, *X, *Y);
    EXPECT_EQ(m->angle, TWO_PI - 2.5);
    EXPECT_TRUE(m->flags & NODE_REFLEX);
    EXPECT_EQ(V->next, m);
    EXPECT_EQ(m->next, U);
}

}  // namespace

TEST_F(SubdivideTest, SideOfNoLengthPlacesItsNodesAtItsStart) {
    // Two vertices at one point, with equal or different sizes, joined by a
    // line or by an arc: every inner node stands on the point, none at NaN.
    for (double sb : {0.1, 0.3})
        for (bool arc_side : {false, true}) {
            reset_program_state();
            Node* a = node_at(1, 2, 0.1);
            Node* b = node_at(1, 2, sb);
            loop_through(a, b, node_at(3, 3, 1));
            if (arc_side) {
                Arc arc{a, b, 1.28, 0, 0, 0, 0, 0};
                current_ops.arc_geometry(arc);
                subdivide_arc(arc, 0, 4, NODE_OPEN);
            } else {
                Segment s{a, b, 0};
                current_ops.line_length(s);
                subdivide_line(s, 0, 4, NODE_OPEN);
            }
            std::vector<Node*> inner = inner_nodes(a, b);
            EXPECT_EQ(inner.size(), 3u);
            for (Node* m : inner) {
                EXPECT_EQ(m->x, 1.0) << sb << " " << arc_side;
                EXPECT_EQ(m->y, 2.0) << sb << " " << arc_side;
                EXPECT_TRUE(std::isfinite(m->size)) << sb << " " << arc_side;
            }
        }
}
