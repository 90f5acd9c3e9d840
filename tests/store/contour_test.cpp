/*
 * Loads small domains through load_contours and checks how many elements each side gets, how the
 * sides are ordered, and the node loops built from them. Each loop needs an even total, so the
 * counts depend on one another through the list order and through sides shared by two domains.
 * Results are read from global tables: the side list, the side pool and the domain table. The last
 * test calls the side comparison directly, without loading a domain.
 */
#include <cmath>
#include <vector>

#include "base/stage_slots.h"
#include "contour_text.h"
#include "store/blocks.h"
#include "store/contour.h"
#include "store/node_class.h"
#include "store/nodes.h"
#include "store/sides.h"
#include "test_support.h"

namespace {

// Walks next links from the domain's first node and checks that prev mirrors them. The cap of
// 10000 ends the walk if broken links never lead back to the start.
std::vector<Node*> loop_of(const Domain& d) {
    std::vector<Node*> nodes;
    Node* p = d.first;
    do {
        EXPECT_EQ(p->next->prev, p);
        nodes.push_back(p);
        p = p->next;
    } while (p != d.first && nodes.size() < 10000);
    return nodes;
}

std::vector<int> listed_counts() {
    std::vector<int> counts;
    for (ContourSide* s : side_list()) counts.push_back(s->count);
    return counts;
}

class ContourTest : public KiromTest {
protected:
    ScratchDir dir;
};

struct ParityCase {
    const char* name;
    DomainSpec domain;
    std::vector<int> counts;  // in side-list order
};

class ParityTest : public ContourTest, public ::testing::WithParamInterface<ParityCase> {};

// A side with c elements adds c nodes to the loop, its start and c - 1 inner ones, so the loop
// size equals the sum of the counts.
TEST_P(ParityTest, CountsInListOrderAndTheLoopHoldsThem) {
    const ParityCase& pc = GetParam();
    load_contours(dir, {pc.domain});
    EXPECT_EQ(listed_counts(), pc.counts);
    int total = 0;
    for (int c : pc.counts) total += c;
    EXPECT_EQ(total % 2, 0);
    EXPECT_EQ(loop_of(domain_table[0]).size(), static_cast<size_t>(total));
}

INSTANTIATE_TEST_SUITE_P(
    Loops, ParityTest,
    ::testing::Values(
        // Four sides asking for 2.4 elements: 2 each, 8 is even at once.
        ParityCase{"Square", rectangle(0, 0, 2.4, 2.4, 1), {2, 2, 2, 2}},
        // Three sides asking for about 1: the last one in the list takes 2.
        ParityCase{"Triangle",
                   {{{0, 0, 1, 0}, {1, 0, 1, 0}, {0.5, 0.8660254037844386, 1, 0}}, {}},
                   {1, 1, 2}},
        // Sides asking for a third of an element still get one each.
        ParityCase{"SmallSides", rectangle(0, 0, 1, 1, 3), {1, 1, 1, 1}},
        // The longest side asks for 2.6: 3 makes the total odd, so 2.
        ParityCase{"LongSideTakesOneLess",
                   {{{0, 0, 1, 0}, {2.6, 0, 1, 0}, {1.3, 0.5, 1, 0}}, {}},
                   {1, 1, 2}},
        // The longest side asks for 0.4 (large sizes at its ends): 1, then 2.
        ParityCase{"FewElementsTakesOneMore",
                   {{{0, 0, 10, 0}, {4, 0, 10, 0}, {2, 0.3, 1, 0}}, {}},
                   {1, 1, 2}}),
    [](const ::testing::TestParamInfo<ParityCase>& info) { return info.param.name; });

TEST_F(ContourTest, SecondChoiceRulesFollowTheIdealCount) {
    load_contours(dir, {{{{0, 0, 1, 0}, {2.6, 0, 1, 0}, {1.3, 0.5, 1, 0}}, {}}});
    // The list is sorted by length, so index 2 is the longest side of the triangle: 2.6 long at
    // size 1. The second triangle's is 4 long at size 10, hence 0.4.
    EXPECT_NEAR(side_list()[2]->ideal_count, 2.6, 1e-12);
    // Clears the first triangle, so that index 2 below refers to the second one's sides alone.
    reset_program_state();
    load_contours(dir, {{{{0, 0, 10, 0}, {4, 0, 10, 0}, {2, 0.3, 1, 0}}, {}}});
    EXPECT_NEAR(side_list()[2]->ideal_count, 0.4, 1e-12);
    EXPECT_NEAR(side_list()[2]->length, 4, 1e-12);
}

TEST_F(ContourTest, NewNodesCarryTheStartCodeAndEndsGetTheirWeights) {
    load_contours(dir, {rectangle(0, 0, 2, 1, 0.5, 3)});
    for (Node* n : loop_of(domain_table[0])) {
        if (n->flags & NODE_VERTEX) {
            EXPECT_EQ(n->weight, split_weight(*n));
            EXPECT_NEAR(n->angle, PI / 2, 2e-3);
        } else {
            // The start code 3 sits above the low eight bits: 3 * 256 + 0x41 = 833. Inner nodes of
            // a straight side get exactly PI as their angle.
            EXPECT_EQ(n->flags, 3u * 256 + 0x41);
            EXPECT_EQ(n->angle, PI);
        }
    }
}

TEST_F(ContourTest, ListIsSortedByLengthWithTiesInPoolOrder) {
    load_contours(dir, {rectangle(0, 0, 3, 1, 1), rectangle(5, 0, 6, 2, 1)});
    std::vector<ContourSide*> pool_order;
    side_pool.for_each([&](ContourSide& s) { pool_order.push_back(&s); });
    // Pool lengths are 3, 1, 3, 1 for the first rectangle and 1, 2, 1, 2 for the second. The four
    // of length 1 come first, then the two of length 2, then the two of length 3, each group in
    // pool order.
    std::vector<ContourSide*> expected = {pool_order[1], pool_order[3], pool_order[4], pool_order[6],
                                          pool_order[5], pool_order[7], pool_order[0], pool_order[2]};
    EXPECT_EQ(side_list(), expected);
}

TEST_F(ContourTest, SharedSideIsFoldedAndPlacedInBothLoops) {
    load_contours(dir, {rectangle(0, 0, 1, 1, 0.5), rectangle(1, 0, 2, 1, 0.5)});
    ASSERT_EQ(side_list().size(), 7u);
    // The folded side leaves the list but stays in the pool, so the pool still counts 4 + 4.
    EXPECT_EQ(side_pool.count(), 8);
    Domain& A = domain_table[0];
    Domain& B = domain_table[1];
    ContourSide* shared = nullptr;
    for (ContourSide* s : side_list())
        if (s->twin_domain) {
            EXPECT_EQ(shared, nullptr);
            shared = s;
        }
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->domain, &A);
    EXPECT_EQ(shared->twin_domain, &B);
    EXPECT_EQ(A.sides[1], shared);
    EXPECT_EQ(B.sides[3], shared);
    // The twin runs the other way: it starts at (1, 1), where the second square's top side ends,
    // while the shared side itself starts at (1, 0).
    EXPECT_EQ(shared->twin_start, B.sides[2]->end);
    EXPECT_EQ(shared->count, 2);
    EXPECT_EQ(loop_of(A).size(), 8u);
    EXPECT_EQ(loop_of(B).size(), 8u);
    // The twin's node is at the same place as the side's own one.
    Node* own = shared->start->next;
    // Two elements leave one inner node, so the first node after either start is the midpoint,
    // whatever the direction.
    Node* twin = shared->twin_start->next;
    EXPECT_EQ(own->x, 1.0);
    EXPECT_EQ(own->y, 0.5);
    EXPECT_EQ(twin->x, own->x);
    EXPECT_EQ(twin->y, own->y);
    EXPECT_EQ(twin->next, shared->twin_end);
}

TEST_F(ContourTest, FixContoursKeepsTouchingSidesApart) {
    // Set before loading, because load_contours is where the sides are compared and folded.
    stage_slots.sides_equal = sides_never_equal;
    load_contours(dir, {rectangle(0, 0, 1, 1, 0.5), rectangle(1, 0, 2, 1, 0.5)});
    EXPECT_EQ(side_list().size(), 8u);
    for (ContourSide* s : side_list()) {
        EXPECT_EQ(s->twin_domain, nullptr);
        EXPECT_EQ(s->count, 2);
    }
}

// A triangle and a trapezoid share their longest side, which closes both
// loops: neither choice there works until the side before it in the list
// (a slanted side of the trapezoid, asking for 2.19) has taken its second
// choice, 3.
TEST_F(ContourTest, SharedSideClosingTwoLoopsBacktracksToTheSideBefore) {
    DomainSpec triangle{{{1, 0, 1, 0}, {1, 3, 1, 0}, {0, 1.5, 1, 0}}, {}};
    DomainSpec trapezoid{{{1, 0, 1, 0}, {3, 0.9, 1, 0}, {3, 2.1, 1, 0}, {1, 3, 1, 0}}, {}};
    load_contours(dir, {triangle, trapezoid});
    ASSERT_EQ(side_list().size(), 6u);
    // The triangle has 2 + 2 plus the shared count, so that must be even. The trapezoid has 1 + 2
    // + 2 plus it, which needs an odd one. Raising the slanted side to 3 lets 4 serve both: totals
    // 8 and 10.
    EXPECT_EQ(listed_counts(), (std::vector<int>{1, 2, 2, 2, 3, 4}));
    EXPECT_EQ(side_list()[4]->domain, &domain_table[1]);
    EXPECT_NEAR(side_list()[4]->ideal_count, std::sqrt(4.81), 1e-12);
    EXPECT_EQ(side_list()[5], domain_table[0].sides[0]);
    EXPECT_EQ(loop_of(domain_table[0]).size(), 8u);
    EXPECT_EQ(loop_of(domain_table[1]).size(), 10u);
}

TEST_F(ContourTest, SharedArcPlacesTheTwinNodesOnTheSameCircle) {
    // Upper half disk, and the region above it whose side runs the other way
    // round the same half circle.
    DomainSpec disk{{{-1, 0, 0.4, 0}, {1, 0, 0.4, 0}}, {"lin", "arc\n1"}};
    DomainSpec above{{{1, 0, 0.4, 0}, {2, 0, 0.4, 0}, {2, 2, 0.4, 0}, {-2, 2, 0.4, 0}, {-2, 0, 0.4, 0},
                      {-1, 0, 0.4, 0}},
                     {"lin", "lin", "lin", "lin", "lin", "arc\n-1"}};
    load_contours(dir, {disk, above});
    // The disk's arc runs from (1, 0) over the top to (-1, 0) with radius 1; the region above
    // describes it from (-1, 0) with radius -1, so the two fold into one side.
    ContourSide* arc = domain_table[0].sides[1];
    ASSERT_EQ(arc->twin_domain, &domain_table[1]);
    EXPECT_EQ(domain_table[1].sides[5], arc);
    std::vector<Node*> own, twin;
    for (Node* p = arc->start->next; p != arc->end; p = p->next) own.push_back(p);
    for (Node* p = arc->twin_start->next; p != arc->twin_end; p = p->next) twin.push_back(p);
    ASSERT_EQ(own.size(), static_cast<size_t>(arc->count - 1));
    ASSERT_EQ(twin.size(), own.size());
    for (size_t k = 0; k < own.size(); ++k) {
        // The twin list runs the opposite way round the circle, so own node k matches the twin's
        // k-th from the end.
        Node* t = twin[twin.size() - 1 - k];
        EXPECT_NEAR(own[k]->x, t->x, 1e-12);
        EXPECT_NEAR(own[k]->y, t->y, 1e-12);
        EXPECT_GT(own[k]->y, 0);
        // The half circle bulges into the upper region, so its nodes are reflex corners there but
        // not in the disk.
        EXPECT_TRUE(t->flags & NODE_REFLEX);
        EXPECT_FALSE(own[k]->flags & NODE_REFLEX);
    }
}

TEST_F(ContourTest, SideEqualityNeedsCrosswiseEndsSameKindAndOppositeRadii) {
    Node* p = new_node();
    Node* q = new_node();
    p->x = 0;
    q->x = 1;
    Node* q_near = new_node();
    // Off by 2e-9, so the first comparison passes only if ends are matched within a tolerance.
    q_near->x = 1 + 2e-9;
    ContourSide s{}, t{};
    s.start = p;
    s.end = q;
    s.kind = t.kind = SIDE_LINE;
    t.start = q_near;
    t.end = p;
    EXPECT_TRUE(sides_equal_default(s, t));
    t.start = p;
    t.end = q;
    EXPECT_FALSE(sides_equal_default(s, t));  // same direction
    t.start = q;
    t.end = p;
    t.kind = SIDE_ARC;
    EXPECT_FALSE(sides_equal_default(s, t));
    s.kind = SIDE_ARC;
    s.radius = 2;
    // Reversing an arc flips the sign of its radius. The same sign on swapped ends would bulge to
    // the other side of the chord, a different curve, so the last comparison is false.
    t.radius = -2;
    EXPECT_TRUE(sides_equal_default(s, t));
    t.radius = 2;
    EXPECT_FALSE(sides_equal_default(s, t));
    EXPECT_FALSE(sides_never_equal(s, s));
}

}  // namespace
