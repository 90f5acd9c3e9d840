/*
 * Tests the joining of separately meshed domains along their shared sides. Loading the contours
 * pairs each shared side with its twin; the tests then put elements on the loops by hand, stitch,
 * and check the result. Stitching keeps one node of each coinciding pair, marks the other deleted
 * with merged_into leading to the survivor, moves the elements over and links the loops into one
 * outline. Loading must come first, since the pairing is made there.
 */
#include <vector>

#include "base/stage_slots.h"
#include "contour_text.h"
#include "store/blocks.h"
#include "store/contour.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "store/stitch.h"
#include "test_support.h"

namespace {

// One element with the given corners, listed by each of them, as the
// mesher makes a four-node loop.
Element* quad(Node* a, Node* b, Node* c, Node* d) {
    Element* e = new_element();
    e->nodes[0] = a;
    e->nodes[1] = b;
    e->nodes[2] = c;
    e->nodes[3] = d;
    // Elements enter a node's list in the order they are made, which the checks on elements[0] and
    // elements[1] rely on.
    for (Node* n : e->nodes) attach_element(*n, e);
    return e;
}

// Meshes a four-node loop with one element.
Element* quad_of(const Domain& d) {
    Node* f = d.first;
    // f->prev is the fourth corner only because the loop has exactly four nodes.
    return quad(f, f->next, f->next->next, f->prev);
}

int live_nodes() {
    int n = 0;
    // Deleted nodes keep their place in the pool, so the pool's count would include the merged
    // ones.
    for_each_live_node([&](Node&) { ++n; });
    return n;
}

// The loop through n, checked to be a consistent doubly linked ring of
// live nodes.
std::vector<Node*> ring_from(Node* n) {
    std::vector<Node*> ring;
    Node* p = n;
    do {
        EXPECT_FALSE(p->flags & NODE_DELETED) << p->x << " " << p->y;
        EXPECT_EQ(p->next->prev, p) << p->x << " " << p->y;
        ring.push_back(p);
        // The bound ends the walk if a broken link never leads back to n; the callers' size checks
        // then fail.
        p = p->next;
    } while (p != n && ring.size() < 100);
    return ring;
}

Node* live_node_at(double x, double y) {
    Node* found = nullptr;
    for_each_live_node([&](Node& n) {
        if (n.x == x && n.y == y) {
            // A second live node at the same place means that a pair was left unmerged.
            EXPECT_EQ(found, nullptr);
            found = &n;
        }
    });
    return found;
}

class StitchTest : public KiromTest {
protected:
    ScratchDir dir;
};

TEST_F(StitchTest, TwoUnitSquaresBecomeOneMeshOfSixNodes) {
    load_contours(dir, {rectangle(0, 0, 1, 1, 1), rectangle(1, 0, 2, 1, 1)});
    Element* left = quad_of(domain_table[0]);
    Element* right = quad_of(domain_table[1]);
    ContourSide& shared = *domain_table[0].sides[1];
    // Kept from before the stitch, so that the checks below look at the twin's own nodes.
    Node* twin_start = shared.twin_start;
    Node* twin_end = shared.twin_end;
    stitch_shared_sides();

    EXPECT_EQ(live_nodes(), 6);
    EXPECT_EQ(element_pool.count(), 2);
    // Of the 8 corners two are merged away; each survivor lists its own element first, then the
    // one taken over from the twin.
    for (Node* n : {shared.start, shared.end}) {
        ASSERT_EQ(n->element_count, 2);
        EXPECT_EQ(n->elements[0], left);
        EXPECT_EQ(n->elements[1], right);
        EXPECT_EQ(n->degree, 2);
        EXPECT_TRUE(n->flags & NODE_VERTEX);
    }
    EXPECT_TRUE(twin_start->flags & NODE_DELETED);
    EXPECT_TRUE(twin_end->flags & NODE_DELETED);
    // The twin runs the other way along the shared edge, so its start meets this side's end.
    EXPECT_EQ(twin_start->merged_into, shared.end);
    EXPECT_EQ(twin_end->merged_into, shared.start);
    EXPECT_EQ(merge_survivor(twin_end), shared.start);
    // Two of the right element's corners were twin nodes and must now point to the survivors.
    for (Node* corner : right->nodes) EXPECT_FALSE(corner->flags & NODE_DELETED);
    EXPECT_EQ(ring_from(domain_table[0].first).size(), 6u);
}

// The trapezoid and triangle of the three domains below meet at (1, 1);
// the last stitch there reaches the twin's copy through merged_into.
TEST_F(StitchTest, VertexOfThreeDomainsIsFoundThroughMergedInto) {
    // The lower edge is split at (1, 1), so that each half matches the top side of one square.
    DomainSpec top{{{0, 1, 1, 0}, {1, 1, 1, 0}, {2, 1, 1, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}}, {}};
    load_contours(dir, {rectangle(0, 0, 1, 1, 1), rectangle(1, 0, 2, 1, 1), top});
    quad_of(domain_table[0]);
    quad_of(domain_table[1]);
    Node* c = domain_table[2].first;  // (0,1), then (1,1), (2,1), (2,2), (1,2), (0,2)
    Node* c_top = c->next->next->next->next;
    ASSERT_EQ(c_top->x, 1.0);
    quad(c, c->next, c_top, c->prev);
    quad(c->next, c->next->next, c->next->next->next, c_top);
    stitch_shared_sides();

    // The loops have 4 + 4 + 6 = 14 nodes. One goes at each of (1, 0), (0, 1) and (2, 1) and two
    // at (1, 1), leaving a 3 by 3 grid.
    EXPECT_EQ(live_nodes(), 9);
    Node* centre = live_node_at(1, 1);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->element_count, 4);
    element_pool.for_each([](Element& e) {
        for (Node* corner : e.nodes) EXPECT_FALSE(corner->flags & NODE_DELETED);
    });
    // The loop round the union passes the enclosed vertex by.
    std::vector<Node*> ring = ring_from(domain_table[0].first);
    EXPECT_EQ(ring.size(), 8u);
    for (Node* n : ring) EXPECT_NE(n, centre);
    EXPECT_EQ(live_node_at(2, 1)->next, live_node_at(2, 2));
}

struct Variant {
    const char* name;
    void (*stitch)();
    bool keeps_contour_flags;
};

class StitchVariantTest : public StitchTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(StitchVariantTest, InnerNodesOfTheSharedSideKeepContourFlagsOnlyWhenQuiet) {
    load_contours(dir, {rectangle(0, 0, 1, 1, 0.5), rectangle(1, 0, 2, 1, 0.5)});
    ContourSide& shared = *domain_table[0].sides[1];
    // At size 0.5 the side has two elements and one inner node, so start->next is the same point
    // from either end.
    Node* own = shared.start->next;
    Node* twin = shared.twin_start->next;
    GetParam().stitch();
    EXPECT_TRUE(twin->flags & NODE_DELETED);
    EXPECT_EQ(twin->merged_into, own);
    EXPECT_FALSE(own->flags & NODE_DELETED);
    EXPECT_EQ((own->flags & NODE_CONTOUR) != 0, GetParam().keeps_contour_flags);
    EXPECT_EQ((own->flags & NODE_OPEN) != 0, GetParam().keeps_contour_flags);
    EXPECT_EQ(own->degree, 2);
    EXPECT_TRUE(shared.start->flags & NODE_CONTOUR);
    EXPECT_TRUE(shared.end->flags & NODE_CONTOUR);
    // Of 2 * 8 nodes three are merged away, leaving 13; the outline also leaves out the shared
    // side's inner node, hence 12. Both variants give the same ring, and they differ only in the
    // flags checked above.
    EXPECT_EQ(live_nodes(), 13);
    EXPECT_EQ(ring_from(shared.start).size(), 12u);
}

INSTANTIATE_TEST_SUITE_P(Variants, StitchVariantTest,
                         ::testing::Values(Variant{"Default", stitch_shared_sides, false},
                                           Variant{"Quiet", stitch_shared_sides_quietly, true}),
                         [](const ::testing::TestParamInfo<Variant>& info) { return info.param.name; });

TEST_F(StitchTest, WithoutSharedSidesNothingChanges) {
    // Must be set before loading, where the sides are compared and paired.
    stage_slots.sides_equal = sides_never_equal;
    load_contours(dir, {rectangle(0, 0, 1, 1, 1), rectangle(1, 0, 2, 1, 1)});
    quad_of(domain_table[0]);
    quad_of(domain_table[1]);
    struct Snapshot {
        Node *prev, *next, *merged;
        uint32_t flags;
        int32_t degree, elements;
        bool operator==(const Snapshot&) const = default;
    };
    auto snapshot = [] {
        std::vector<Snapshot> all;
        node_pool.for_each([&](Node& n) {
            // Links are compared as pointers, so even a switch to another node at the same
            // coordinates would count as a change.
            all.push_back({n.prev, n.next, n.merged_into, n.flags, n.degree, n.element_count});
        });
        return all;
    };
    std::vector<Snapshot> before = snapshot();
    stitch_shared_sides();
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
