/*
 * Builds small meshes by hand in the shared node and element pools, renumbers them and compares
 * the resulting numbers with ones worked out from the layout. Properties common to the three
 * renumberings are checked by looping over a table of functions, while the order peculiar to one
 * of them has tests that call it directly. The order in which a test makes nodes and elements is
 * part of its input, because pool order decides ties and starting points. Tests that go through
 * several cases must reset the program state before each, since the pools and live counts are
 * global.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "improve/hand_mesh.h"
#include "improve/renum_fron.h"
#include "improve/renum_sky.h"
#include "improve/renum_std.h"
#include "store/live_counts.h"
#include "test_support.h"

using namespace hand_mesh;

namespace {

using Renumbering = KiromTest;

// The name goes into the failure trace, since the loops over the table would otherwise not show
// which function failed.
struct Implementation {
    const char* name;
    void (*run)();
};

const Implementation IMPLEMENTATIONS[] = {
    {"standard", renumber_standard},
    {"frontal", renumber_frontal},
    {"skyline", renumber_skyline},
};

// Reads the numbers in pool order, so comparing them with one_to(n) demands that they rise along
// the pool, not merely that they form a permutation.
std::vector<int> node_numbers() {
    std::vector<int> numbers;
    node_pool.for_each([&](Node& n) { numbers.push_back(n.number); });
    return numbers;
}

std::vector<int> one_to(int n) {
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 1);
    return v;
}

// A grid of nx x ny unit squares, nodes and elements row by row.
std::vector<Element*> make_grid(int nx, int ny) {
    std::vector<Node*> nodes;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) nodes.push_back(make_node(i, j));
    // A row holds nx + 1 nodes, one more than its squares: with nx = 6, at(2, 1) is nodes[1 * 7 +
    // 2] = nodes[9].
    auto at = [&](int i, int j) { return nodes[j * (nx + 1) + i]; };
    std::vector<Element*> elements;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            elements.push_back(make_element(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)));
    return elements;
}

}  // namespace

TEST_F(Renumbering, EmptyMeshAndOneElementUnderEveryImplementation) {
    for (const Implementation& impl : IMPLEMENTATIONS) {
        SCOPED_TRACE(impl.name);
        reset_program_state();
        // Wrong counts on purpose: the zeros expected below appear only if the run sets the counts
        // even when there is nothing to number.
        live_node_count = live_element_count = 7;
        impl.run();  // an empty mesh
        EXPECT_EQ(live_node_count, 0);
        EXPECT_EQ(live_element_count, 0);
        new_element()->flags = ELEM_DELETED;  // a deleted element before it
        Node* a = make_node(0, 0);
        Node* b = make_node(1, 0);
        Node* c = make_node(1, 1);
        Node* d = make_node(0, 1);
        // The corner list starts at c, the third node made. All four nodes have the same key,
        // element 1, so pool order must decide and a still gets number 1.
        Element* e = make_element(c, d, a, b);
        impl.run();
        EXPECT_EQ(e->number, 1);
        EXPECT_EQ(node_numbers(), one_to(4));
        EXPECT_EQ(live_node_count, 4);
        EXPECT_EQ(live_element_count, 1);
    }
}

TEST_F(Renumbering, EveryImplementationGivesPermutationsAndNodesFollowTheirFirstElement) {
    for (const Implementation& impl : IMPLEMENTATIONS) {
        SCOPED_TRACE(impl.name);
        reset_program_state();
        // 6 x 5 squares make 30 elements on 7 x 6 = 42 nodes; deleting one element leaves 29, and
        // each node still has a live one.
        std::vector<Element*> grid = make_grid(6, 5);
        // Removed by the clean-up, but still listed by one of its corners.
        grid[7]->flags |= ELEM_DELETED;
        grid[7]->number = 1000;
        // Starts at 1 so that corner 0 keeps the deleted element in its list; a key taken from
        // that entry would be wrong.
        for (int k = 1; k < 4; ++k) {
            Node& n = *grid[7]->nodes[k];
            detach_element_at(n, element_position(n, grid[7]));
        }
        Node* merged = make_node(9, 9);
        merged->flags |= NODE_DELETED;
        merged->number = 77;
        impl.run();

        EXPECT_EQ(live_element_count, 29);
        EXPECT_EQ(live_node_count, 42);
        EXPECT_EQ(grid[7]->number, 1000);
        EXPECT_EQ(merged->number, 77);
        std::vector<int> elements;
        for (Element* e : grid)
            if (!(e->flags & ELEM_DELETED)) elements.push_back(e->number);
        // The element order differs between implementations, so only the set is compared: after
        // sorting, a gap or a duplicate breaks the match with 1 to 29.
        std::sort(elements.begin(), elements.end());
        EXPECT_EQ(elements, one_to(29));

        // Numbers follow (smallest live element number, pool order).
        std::vector<std::pair<int, int>> order;  // (key, number) in pool order
        for_each_live_node([&](Node& n) {
            // Larger than any element number here, so a node without a live element would sort
            // last.
            int key = 1 << 30;
            for (int i = 0; i < n.element_count; ++i)
                if (!(n.elements[i]->flags & ELEM_DELETED))
                    key = std::min(key, n.elements[i]->number);
            order.push_back({key, n.number});
        });
        // Must be stable: nodes with equal keys have to stay in pool order, which is the tie rule
        // being checked.
        std::stable_sort(order.begin(), order.end(),
                         [](auto& p, auto& q) { return p.first < q.first; });
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i].second, int(i + 1));
    }
}

TEST_F(Renumbering, StandardClosesTheGapOfADeletedElement) {
    Element* first = make_square(0, 0);
    Element* gone = make_square(2, 0);
    Element* third = make_square(4, 0);
    gone->flags |= ELEM_DELETED;
    renumber_standard();
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(gone->number, 2);  // keeps its old number
    // The live third element now shares number 2 with the deleted one, so numbers are unique only
    // among live elements.
    EXPECT_EQ(third->number, 2);
    EXPECT_EQ(live_element_count, 2);
}

TEST_F(Renumbering, NodeKeyIsItsSmallestElementWithPoolOrderTies) {
    // Node s, made first, is shared by elements 3 and 7: key 2, and it comes
    // before the other nodes of element 3 although it is not their first corner.
    Node* s = make_node(100, 100);
    std::vector<Element*> elements;
    for (int k = 0; k < 6; ++k) elements.push_back(make_square(2 * k, 0));
    Node* p = make_node(0, 5);
    Node* q = make_node(1, 5);
    Node* r = make_node(0, 6);
    Element* seventh = make_element(p, q, s, r);
    Node& replaced = *elements[2]->nodes[2];
    // Position 0 is right because this corner belongs to no other element.
    detach_element_at(replaced, 0);
    replaced.flags |= NODE_DELETED;
    elements[2]->nodes[2] = s;
    // Element 7 was attached to s before element 3, so the key has to be the minimum over the
    // list, not its first entry.
    attach_element(*s, elements[2]);
    Node* lonely_a = make_node(50, 50);
    elements.push_back(seventh);
    Node* lonely_b = make_node(51, 51);

    renumber_standard();
    // Elements 1 and 2 use up 1 to 8 with their four nodes each, so s opens element 3 with 9.
    EXPECT_EQ(s->number, 9);
    EXPECT_EQ(elements[2]->nodes[0]->number, 10);
    EXPECT_EQ(elements[2]->nodes[1]->number, 11);
    EXPECT_EQ(elements[2]->nodes[3]->number, 12);
    // Elements 4 to 6 take 13 to 24. Element 7 then numbers p, q and r as 25 to 27, since s
    // already has its number.
    EXPECT_EQ(seventh->nodes[0]->number, 25);
    EXPECT_EQ(seventh->nodes[3]->number, 27);
    // Nodes without an element come last, in pool order.
    EXPECT_EQ(lonely_a->number, 28);
    EXPECT_EQ(lonely_b->number, 29);
    EXPECT_EQ(live_node_count, 29);
    EXPECT_EQ(replaced.number, 12);  // deleted: untouched
}

TEST_F(Renumbering, FrontalNumbersLayersInOrderOfDiscovery) {
    // A strip of five squares made in the order 2, 0, 4, 1, 3 (by position).
    std::vector<Node*> bottom, top;
    for (int i = 0; i <= 5; ++i) bottom.push_back(make_node(i, 0));
    for (int i = 0; i <= 5; ++i) top.push_back(make_node(i, 1));
    Element* at[5];
    for (int p : {2, 0, 4, 1, 3})
        at[p] = make_element(bottom[p], bottom[p + 1], top[p + 1], top[p]);
    renumber_frontal();
    EXPECT_EQ(at[2]->number, 1);
    EXPECT_EQ(at[1]->number, 2);  // found at the first corner of element 1
    EXPECT_EQ(at[3]->number, 3);
    // Discovery is breadth first: element 2 brings in position 0 before element 3 brings in
    // position 4.
    EXPECT_EQ(at[0]->number, 4);
    EXPECT_EQ(at[4]->number, 5);
}

TEST_F(Renumbering, FrontalStartsEachDisconnectedPieceAtItsFirstElementInPoolOrder) {
    Element* gone = make_square(-5, 0);
    gone->flags |= ELEM_DELETED;
    Element* a1 = make_square(0, 0);
    Element* b1 = make_square(10, 0);
    Element* c1 = make_square(20, 0);
    // Made after b1 and c1 but joined to a1 by two nodes, so it must get 2: a piece is finished
    // before the next one starts.
    Element* a2 = make_element(a1->nodes[1], make_node(2, 0), make_node(2, 1), a1->nodes[2]);
    Element* b2 = make_element(b1->nodes[1], make_node(12, 0), make_node(12, 1), b1->nodes[2]);
    renumber_frontal();
    EXPECT_EQ(a1->number, 1);
    EXPECT_EQ(a2->number, 2);
    EXPECT_EQ(b1->number, 3);
    EXPECT_EQ(b2->number, 4);
    EXPECT_EQ(c1->number, 5);
    EXPECT_EQ(live_element_count, 5);
}

TEST_F(Renumbering, SkylineSendsCentroidsOnASplitLineRightAndUp) {
    // Live nodes span [0, 4] x [0, 4]: the first split lines are x = 2, y = 2.
    Element* centre = make_element(make_node(1.5, 1.5), make_node(2.5, 1.5),
                                   make_node(2.5, 2.5), make_node(1.5, 2.5));
    // Its corner (4, 4) alone sets the upper bounds of the span; moving this square would shift
    // the split lines off the centroids under test.
    Element* far = make_square(3, 3);
    Element* on_x = make_element(make_node(1.5, 0), make_node(2.5, 0), make_node(2.5, 1),
                                 make_node(1.5, 1));
    Element* on_y = make_element(make_node(0, 1.5), make_node(1, 1.5), make_node(1, 2.5),
                                 make_node(0, 2.5));
    // Made last yet numbered first, so position and not pool order decides.
    Element* near = make_square(0, 0);
    renumber_skyline();
    EXPECT_EQ(near->number, 1);    // lower-left
    EXPECT_EQ(on_y->number, 2);    // upper-left
    EXPECT_EQ(on_x->number, 3);    // lower-right
    EXPECT_EQ(centre->number, 4);  // upper-right, then its lower-left
    EXPECT_EQ(far->number, 5);
}

TEST_F(Renumbering, SkylineNumbersCoincidentCentroidsInListOrder) {
    Element* left = make_square(0, 0);
    Element* a = make_square(5, 5);
    Element* right = make_square(9, 0);
    // Same centroid as a: a diamond around (5.5, 5.5) and a copy of a.
    Element* b = make_element(make_node(5.5, 4.5), make_node(6.5, 5.5), make_node(5.5, 6.5),
                              make_node(4.5, 5.5));
    Element* c = make_element(a->nodes[0], a->nodes[1], a->nodes[2], a->nodes[3]);
    // The nodes span [0, 10] x [0, 6.5], so the first split is at x = 5, y = 3.25. a, b and c all
    // fall upper-right and no later split can part them.
    renumber_skyline();
    EXPECT_EQ(left->number, 1);
    EXPECT_EQ(right->number, 2);  // lower-right before upper-right
    EXPECT_EQ(a->number, 3);
    EXPECT_EQ(b->number, 4);
    EXPECT_EQ(c->number, 5);
}

TEST_F(Renumbering, QuadrantsEndOnBoxesThatCannotBeHalved) {
    // Many equal centroids in a vast box, and a box with infinite bounds whose
    // midpoint is not a number: both end, numbering in list order.
    const double inf = std::numeric_limits<double>::infinity();
    const double boxes[][4] = {{-1e300, 1e300, -1e300, 1e300}, {-inf, inf, -inf, inf}};
    for (const auto& box : boxes) {
        reset_program_state();
        std::vector<int32_t> list;
        for (int k = 0; k < 1000; ++k) {
            make_square(0.25, 0.25);
            // The list holds pool indices from 0, not element numbers; k is the right index only
            // because the pool was reset for this box.
            list.push_back(k);
        }
        // Reversed so that list order and pool order disagree: index 999 comes first and must get
        // number 1.
        std::reverse(list.begin(), list.end());
        int32_t next = 1;
        number_by_quadrants(list.data(), 1000, box[0], box[1], box[2], box[3], next);
        // The counter is advanced in place and ends one past the last number given, 1 + 1000.
        EXPECT_EQ(next, 1001);
        EXPECT_EQ(element_pool.at(999).number, 1);
        EXPECT_EQ(element_pool.at(0).number, 1000);
    }
}
