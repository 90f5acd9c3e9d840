#include <gtest/gtest.h>

#include <cmath>

#include "../recording_graphics.h"
#include "../test_support.h"
#include "base/run_outcome.h"
#include "base/settings.h"
#include "front_fixture.h"
#include "frontal/frontal.h"
#include "io/submesh_reader.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "store/submesh.h"

namespace {

class FrontalLayer : public KiromTest {};

const uint32_t LAYER_BITS = NODE_LAYER | NODE_CONSTRAINED | NODE_NO_SMOOTH | NODE_NO_COSMETICS;

std::vector<Point> square(double side) { return {{0, 0}, {side, 0}, {side, side}, {0, side}}; }

std::vector<Point> regular_hexagon() {
    std::vector<Point> v;
    for (int i = 0; i < 6; ++i) v.push_back({2 * std::cos(i * PI / 3), 2 * std::sin(i * PI / 3)});
    return v;
}

void expect_counter_clockwise_elements() {
    for_each_live_element([](Element& e) { EXPECT_GT(element_area2(e), 0) << "element " << e.number; });
}

TEST_F(FrontalLayer, SquareOfThreeEdgesPerSideLeavesFourNodeFront) {
    RecordingGraphics g;
    set_graphics(&g);
    settings.draw_enabled = false;  // layer elements are drawn all the same
    Domain& d = new_test_domain();
    std::vector<Node*> loop = polygon_loop(d, square(3), {3, 3, 3, 3}, 1);

    frontal_layer();

    EXPECT_EQ(element_pool.count(), 8);
    EXPECT_EQ(g.count("loop"), 8);
    std::vector<Node*> front = loop_of(d.first);
    ASSERT_EQ(front.size(), 4u);
    const Point expected[4] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(front[i]->x, expected[i].x, 2e-3);
        EXPECT_NEAR(front[i]->y, expected[i].y, 2e-3);
        EXPECT_EQ(front[i]->flags & ~NODE_ANGLE_CLASSES, LAYER_BITS) << i;
        EXPECT_EQ(front[i]->degree, 4);
        EXPECT_EQ(front[i]->element_count, 3);
        EXPECT_NEAR(front[i]->angle, PI / 2, 2e-3);
        EXPECT_EQ(front[i]->weight, 20.0);
    }
    for (Node* q : loop) EXPECT_EQ(q->degree, (q->flags & NODE_VERTEX) ? 2 : 3);
    EXPECT_EQ(store_faults(front), "");
    expect_counter_clockwise_elements();
}

struct FailingLoop {
    const char* reason;
    std::vector<Point> vertices;
    std::vector<int> counts;
};

// What the layer may change on a loop node, to compare after it gave way.
struct LoopNodeState {
    Node* node;
    Node* prev;
    Node* next;
    uint32_t flags;
    int32_t degree;
    int32_t element_count;
    double angle;
    double x, y;
    bool operator==(const LoopNodeState&) const = default;
};

std::vector<LoopNodeState> loop_state(Node* first) {
    std::vector<LoopNodeState> state;
    for (Node* q : loop_of(first))
        state.push_back({q, q->prev, q->next, q->flags, q->degree, q->element_count, q->angle,
                         q->x, q->y});
    return state;
}

TEST_F(FrontalLayer, DomainsTheLayerCannotCoverKeepTheirLoopAndAreNamed) {
    const FailingLoop cases[] = {
        {"two sharp corners next to each other", square(1), {1, 1, 1, 1}},
        {"loop of fewer than four nodes", {{0, 0}, {1, 0}, {0, 1}}, {1, 1, 1}},
        {"no front node to join to", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {1, 1, 1, 1}},
        {"a sharp corner right after a cut corner", {{0, 0}, {4, 0}, {4, 1}, {0, 1}},
         {4, 1, 4, 1}},
        {"the row cannot be closed by one quadrilateral", square(2), {2, 2, 2, 2}},
        {"the row cannot be closed by one quadrilateral", regular_hexagon(), {2, 2, 2, 2, 2, 2}},
        {"the front would keep fewer than four nodes", square(1), {3, 2, 2, 3}},
    };
    for (const FailingLoop& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.vertices.size()) + " vertices: " + c.reason);
        reset_program_state();
        // The first domain gives way; the second, laid after it, gets its layer.
        Domain& failing = new_test_domain();
        polygon_loop(failing, c.vertices, c.counts, 1);
        Domain& laid = new_test_domain();
        polygon_loop(laid, {{5, 0}, {8, 0}, {8, 3}, {5, 3}}, {3, 3, 3, 3}, 1);
        Node* first = failing.first;
        std::vector<LoopNodeState> before = loop_state(first);
        int32_t nodes_before = node_pool.count();

        testing::internal::CaptureStderr();
        frontal_layer();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("  frontal layer skipped in domain 1: ") + c.reason + "\n");
        EXPECT_TRUE(run_not_as_asked());
        EXPECT_EQ(failing.first, first);
        EXPECT_TRUE(loop_state(first) == before);
        EXPECT_EQ(node_pool.count(), nodes_before + 4);
        EXPECT_EQ(element_pool.count(), 8);
        EXPECT_EQ(loop_of(laid.first).size(), 4u);
        // The given-back records are handed out again, numbered on from before.
        EXPECT_EQ(node_pool.at(nodes_before).number, nodes_before + 1);
        EXPECT_EQ(element_pool.at(0).number, 1);
        EXPECT_EQ(store_faults(loop_of(laid.first)), "");
    }
}

// The elements at a reflex corner and how many of them are fan elements
// (no other boundary node).
struct CornerElements {
    int total = 0;
    int fans = 0;
};

CornerElements elements_at(const Node& corner) {
    CornerElements c;
    for (int32_t i = 0; i < corner.element_count; ++i) {
        int boundary = 0;
        for (Node* q : corner.elements[i]->nodes) boundary += (q->flags & NODE_CONTOUR) != 0;
        c.total += 1;
        c.fans += boundary == 1;
    }
    return c;
}

TEST_F(FrontalLayer, ReflexCornersGetFanElementsThenAnOrdinaryOne) {
    struct Case {
        const char* name;
        std::vector<Point> vertices;
        std::vector<int> counts;
        size_t corner;  // loop index of the reflex corner
        int fans;
        uint32_t angle_class;  // the corner's class afterwards
    };
    double t = 4 * std::tan(PI / 12);
    const Case cases[] = {
        {"270 degrees", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, {8, 4, 4, 4, 4, 8},
         16, 1, NODE_ANGLE_LT210},
        {"330 degrees", {{0, 0}, {4, t}, {4, 4}, {-4, 4}, {-4, -4}, {4, -4}, {4, -t}},
         {8, 6, 16, 16, 16, 6, 8}, 0, 2, NODE_ANGLE_LT210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        Domain& d = new_test_domain();
        std::vector<Node*> loop = polygon_loop(d, c.vertices, c.counts, 0.5);
        Node& corner = *loop[c.corner];
        double angle = corner.angle;

        frontal_layer();

        CornerElements e = elements_at(corner);
        EXPECT_EQ(e.fans, c.fans);
        EXPECT_EQ(e.total, c.fans + 2);  // the predecessor's element and the ordinary one
        EXPECT_EQ(corner.degree, 2 + 1 + c.fans);
        EXPECT_EQ(corner.flags & NODE_ANGLE_CLASSES, c.angle_class);
        EXPECT_EQ(corner.angle, c.fans == 2 ? angle * 0.75 : angle);
        EXPECT_EQ(store_faults(loop_of(d.first)), "");
        expect_counter_clockwise_elements();
    }
}

TEST_F(FrontalLayer, LShapeFanNodesSitOnTheBisectorAndTheSide) {
    Domain& d = new_test_domain();
    std::vector<Node*> loop =
        polygon_loop(d, {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, {8, 4, 4, 4, 4, 8}, 0.5);
    Node& corner = *loop[16];  // (2, 2)
    frontal_layer();
    const Element* fan = nullptr;
    for (int32_t i = 0; i < corner.element_count; ++i) {
        const Element* e = corner.elements[i];
        if (e->nodes[0] == &corner && !(e->nodes[1]->flags & NODE_CONTOUR)) fan = e;
    }
    ASSERT_NE(fan, nullptr);
    const Point expected[4] = {{2, 2}, {1.5, 2}, {1.5, 1.5}, {2, 1.5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(fan->nodes[i]->x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(fan->nodes[i]->y, expected[i].y, 1e-3) << i;
    }
    // The bisector node is a reflex corner of the front with one element.
    EXPECT_EQ(fan->nodes[2]->element_count, 1);
    EXPECT_TRUE(fan->nodes[2]->flags & NODE_REFLEX);
}

TEST_F(FrontalLayer, HexagonCornersCountAsSharpAndStartTheRow) {
    Domain& d = new_test_domain();
    std::vector<Node*> loop = polygon_loop(d, regular_hexagon(), {3, 3, 3, 3, 3, 3}, 2.0 / 3);
    for (Node* q : loop) {
        if (q->flags & NODE_VERTEX) {
            EXPECT_LT(q->angle, 2.0943951023931953);
        }
    }

    frontal_layer();

    // No flat start: one element at the first corner, one per flat node,
    // one per cut corner and the closing one.
    EXPECT_EQ(element_pool.count(), 12);
    std::vector<Node*> front = loop_of(d.first);
    ASSERT_EQ(front.size(), 6u);
    for (Node* q : front) EXPECT_NEAR(std::hypot(q->x, q->y), 2.0 / 3 * std::sqrt(3.0), 0.05);
    EXPECT_EQ(store_faults(front), "");
    expect_counter_clockwise_elements();
}

TEST_F(FrontalLayer, FlatSmallestCornerStartsWithTwoNewNodes) {
    // A regular octagon: 135-degree corners, nothing sharp.
    std::vector<Point> octagon;
    for (int i = 0; i < 8; ++i) octagon.push_back({3 * std::cos(i * PI / 4), 3 * std::sin(i * PI / 4)});
    Domain& d = new_test_domain();
    std::vector<Node*> loop = polygon_loop(d, octagon, std::vector<int>(8, 3), 0.75);
    Node* s = loop[0];
    for (Node* q : loop)
        if (q->angle < s->angle) s = q;

    frontal_layer();

    // The first element joins s and its successor to the first two front
    // nodes; the row then makes one element per remaining edge.
    const Element& first = element_pool.at(0);
    EXPECT_EQ(first.nodes[0], s);
    EXPECT_EQ(first.nodes[1], s->next);
    EXPECT_EQ(first.nodes[2], d.first->next);
    EXPECT_EQ(first.nodes[3], d.first);
    EXPECT_EQ(element_pool.count(), 24);
    EXPECT_EQ(loop_of(d.first).size(), 24u);
    EXPECT_EQ(store_faults(loop_of(d.first)), "");
    expect_counter_clockwise_elements();
}

TEST_F(FrontalLayer, SecondLayerRunsOnTheFirstFrontAndOnlyItsFrontStaysConstrained) {
    Domain& d = new_test_domain();
    polygon_loop(d, square(6), {6, 6, 6, 6}, 1);
    frontal_layer();
    std::vector<Node*> first_front = loop_of(d.first);
    ASSERT_EQ(first_front.size(), 16u);

    frontal_layer();

    EXPECT_EQ(element_pool.count(), 20 + 12);
    std::vector<Node*> inner = loop_of(d.first);
    ASSERT_EQ(inner.size(), 8u);
    for (Node* q : inner) EXPECT_TRUE(q->flags & NODE_CONSTRAINED);
    for (Node* q : first_front) {
        EXPECT_FALSE(q->flags & NODE_CONSTRAINED);
        EXPECT_TRUE(q->flags & NODE_LAYER);
    }
    EXPECT_EQ(store_faults(inner), "");
    expect_counter_clockwise_elements();
}

TEST_F(FrontalLayer, SwitchesOpenLayerNodesToSmoothingAndCleanUp) {
    struct Case {
        bool smooth, clean;
        uint32_t flags;
    };
    const Case cases[] = {
        {false, false, NODE_LAYER | NODE_CONSTRAINED | NODE_NO_SMOOTH | NODE_NO_COSMETICS},
        {true, false, NODE_LAYER | NODE_CONSTRAINED | NODE_NO_COSMETICS},
        {false, true, NODE_LAYER | NODE_CONSTRAINED | NODE_NO_SMOOTH},
        {true, true, NODE_LAYER | NODE_CONSTRAINED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("FSmooth ") + (c.smooth ? "on" : "off") + ", FCosmetics " +
                     (c.clean ? "on" : "off"));
        reset_program_state();
        settings.smooth_layer_nodes = c.smooth;
        settings.clean_layer_nodes = c.clean;
        Domain& d = new_test_domain();
        polygon_loop(d, square(3), {3, 3, 3, 3}, 1);
        frontal_layer();
        for (Node* q : loop_of(d.first)) EXPECT_EQ(q->flags & ~NODE_ANGLE_CLASSES, c.flags);
    }
}

TEST_F(FrontalLayer, NodesWithTwoElementsMoveTowardsTheirNeighbours) {
    // Along a straight side every front node but the corners has two
    // elements: it ends up halfway between its neighbours.
    Domain& d = new_test_domain();
    polygon_loop(d, {{0, 0}, {8, 0}, {8, 4}, {0, 4}}, {8, 4, 8, 4}, 1);
    frontal_layer();
    int moved = 0;
    for (Node* q : loop_of(d.first)) {
        if (q->element_count != 2) continue;
        moved += 1;
        EXPECT_NEAR(2 * q->x - q->prev->x - q->next->x, 0, 2e-3);
        EXPECT_NEAR(2 * q->y - q->prev->y - q->next->y, 0, 2e-3);
    }
    EXPECT_EQ(moved, 12);
}

TEST_F(FrontalLayer, SubmeshGivesFrontSizesAndWarning24) {
    ScratchDir dir;
    // size = 2 + x/10 + y/20 over two triangles covering the square.
    std::string path = dir.write("plate.sub",
                                 "4\n2\n"
                                 "1 -10 -10 0.5\n2 10 -10 2.5\n3 10 10 3.5\n4 -10 10 1.5\n"
                                 "1 1 2 3\n2 1 3 4\n");
    Domain& d = new_test_domain();
    polygon_loop(d, square(3), {3, 3, 3, 3}, 1);
    load_submesh(path);
    use_domain_ops(d);
    testing::internal::CaptureStderr();
    frontal_layer();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "\n\n Warning:    24 Message: Submesh and advancing front are not simultaneously "
                   "supported.\n");
    for (Node* q : loop_of(d.first)) {
        EXPECT_NE(q->triangle, nullptr);
        EXPECT_NEAR(q->size, 2 + q->x / 10 + q->y / 20, 1e-12);
    }
}

}  // namespace
