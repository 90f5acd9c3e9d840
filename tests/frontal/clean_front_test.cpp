#include <gtest/gtest.h>

#include <cmath>

#include "../test_support.h"
#include "base/settings.h"
#include "front_fixture.h"
#include "frontal/frontal.h"
#include "frontal/layer_build.h"
#include "store/elems.h"
#include "store/nodes.h"

namespace {

class CleanFront : public KiromTest {};

// A front-like loop of eight layer nodes round the square [0,2]^2, the
// eighth pulled in to (x, 1) and marked as a cut corner.
std::vector<Node*> eight_node_front(Domain& d, double x) {
    std::vector<Node*> loop =
        polygon_loop(d, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {2, 2, 2, 2}, 1);
    loop[7]->x = x;
    for (Node* q : loop) {
        q->flags = NODE_LAYER | NODE_CONSTRAINED | NODE_NO_SMOOTH;
        q->angle = current_ops.angle_at(*q->prev, *q, *q->next);
        q->area_term = current_ops.cross(*q->prev, *q);
    }
    loop[7]->flags |= NODE_FRONT;
    return loop;
}

double loop_area2(Node* first) {
    double sum = 0;
    for (Node* q : loop_of(first)) sum += q->prev->x * q->y - q->prev->y * q->x;
    return sum;
}

TEST_F(CleanFront, AngleInRangeOnlyClearsTheMark) {
    Domain& d = new_test_domain();
    std::vector<Node*> loop = eight_node_front(d, 0);
    clean_front(d);
    EXPECT_EQ(loop_of(d.first).size(), 8u);
    EXPECT_FALSE(loop[7]->flags & NODE_FRONT);
}

TEST_F(CleanFront, MergeDeletingThePassStartKeepsTheLoopStart) {
    // The reflex node before the start: its successor, the start itself,
    // is deleted into its predecessor.
    Domain& d = new_test_domain();
    std::vector<Node*> loop = eight_node_front(d, 0.5);
    Node* p = loop[7];
    Node* a = loop[6];
    Node* b = loop[0];
    ASSERT_GT(p->angle, PI);
    b->degree = 3;
    a->degree = 3;
    p->degree = 4;

    clean_front(d);

    EXPECT_EQ(d.first, a);
    std::vector<Node*> left = loop_of(d.first);
    ASSERT_EQ(left.size(), 6u);
    for (Node* q : left) EXPECT_FALSE(q->flags & NODE_DELETED);
    EXPECT_EQ(a->next, loop[1]);
    EXPECT_EQ(loop[1]->prev, a);
    EXPECT_TRUE(b->flags & NODE_DELETED);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(a->y, 1);
    EXPECT_EQ(p->flags & (NODE_CONSTRAINED | NODE_NO_SMOOTH), 0u);
    // p-a and p-b become one edge; b's other edges go to a.
    EXPECT_EQ(a->degree, 3 + 3 - 1);
    EXPECT_EQ(p->degree, 3);
    // The loop round the merge carries its new geometry.
    EXPECT_EQ(a->angle, current_ops.angle_at(*a->prev, *a, *a->next));
    EXPECT_EQ(loop[1]->area_term, current_ops.cross(*a, *loop[1]));
    double sum = 0;
    for (Node* q : left) sum += q->area_term;
    EXPECT_DOUBLE_EQ(sum, loop_area2(d.first));
}

TEST_F(CleanFront, MergeThatWouldLeaveFewerThanFourNodesGivesWay) {
    Domain& d = new_test_domain();
    std::vector<Node*> loop = polygon_loop(d, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {1, 1, 1, 1}, 1);
    loop[2]->x = 0.5;
    loop[2]->y = 0.5;
    for (Node* q : loop) q->angle = current_ops.angle_at(*q->prev, *q, *q->next);
    loop[2]->flags |= NODE_FRONT;
    ASSERT_GT(loop[2]->angle, PI);
    EXPECT_THROW(clean_front(d), LayerGivesWay);
}

// Stars have sharp tips, whose cut corners leave front corners for the
// clean-up to merge. After the layer, whatever it merged, the store must be
// consistent and the front a proper loop for the partition.
TEST_F(CleanFront, StarLayersKeepDegreesListsAndLoopDataConsistent) {
    int merged = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        reset_program_state();
        settings.clean_layer_nodes = true;
        Domain& d = new_test_domain();
        random_star(d, seed);
        frontal_layer();
        std::vector<Node*> front = loop_of(d.first);
        EXPECT_EQ(store_faults(front), "");
        double sum = 0;
        for (Node* q : front) {
            EXPECT_FALSE(q->flags & NODE_DELETED);
            EXPECT_EQ((q->flags & NODE_REFLEX) != 0, q->angle > PI);
            sum += q->area_term;
        }
        EXPECT_NEAR(sum, loop_area2(d.first), 1e-9);
        for_each_live_node([&](Node& n) {
            merged += (n.flags & NODE_LAYER) && !(n.flags & NODE_CONSTRAINED);
        });
    }
    EXPECT_GT(merged, 60);
}

}  // namespace

namespace {

// Loops of one edge per side: whether the front folds, by crossing sides or
// by running clockwise. Sides that meet at a vertex, or touch end to side,
// do not cross.
TEST_F(CleanFront, FrontsThatCrossOrRunClockwiseFold) {
    const struct {
        const char* name;
        std::vector<Point> vertices;
        bool crosses;
        bool turns_over;
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false, false},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false, true},
        {"bow tie", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, true, true},
        {"a corner touching the far side", {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}, false, false},
        {"folded back across two sides", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {3, -1}, {3, 3}, {0, 3}}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        Domain& d = new_test_domain();
        polygon_loop(d, c.vertices, std::vector<int>(c.vertices.size(), 1), 1);
        EXPECT_EQ(front_crosses_itself(d.first), c.crosses);
        EXPECT_EQ(front_turns_over(d.first), c.turns_over);
    }
}

}  // namespace
