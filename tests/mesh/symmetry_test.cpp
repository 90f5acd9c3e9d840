#include <vector>

#include "loop_fixture.h"
#include "mesh/mesh_std.h"
#include "mesh/split_search.h"
#include "mesh/symmetry.h"
#include "mesh_test_helpers.h"
#include "store/elems.h"
#include "store/geometry_ops.h"
#include "store/nodes.h"
#include "test_support.h"

namespace {

class Symmetry : public KiromTest {
protected:
    void SetUp() override {
        KiromTest::SetUp();
        set_graphics(&g);
    }
    RecordingGraphics g;
};

// The 2 x 2 square with one side node in the middle of every side; with
// vertex_middles the middles of the bottom and top sides are vertices.
std::vector<Node*> square(bool vertex_middles) {
    const bool side = !vertex_middles;
    return make_loop({{0, 0},
                      {1, 0, side},
                      {2, 0},
                      {2, 1, true},
                      {2, 2},
                      {1, 2, side},
                      {0, 2},
                      {0, 1, true}});
}

TEST_F(Symmetry, SquareIsMirroredAcrossTheFirstEqualSplit) {
    std::vector<Node*> loop = square(false);
    LoopSnapshot before(loop);
    LoopTask task = loop_task(loop[0]);
    convex_entry(task);
    before.expect_unchanged();

    ASSERT_EQ(node_pool.count(), 9);  // the split line's middle node only
    Node* N = &node_pool.at(8);
    EXPECT_EQ(N->x, 1);
    EXPECT_EQ(N->y, 1);
    ASSERT_EQ(element_pool.count(), 4);
    EXPECT_EQ(corners_text(element_pool.at(0)), "(1,1)(0,1)(0,0)(1,0)");
    EXPECT_EQ(corners_text(element_pool.at(1)), "(0,1)(1,1)(1,2)(0,2)");
    EXPECT_EQ(corners_text(element_pool.at(2)), "(1,0)(2,0)(2,1)(1,1)");
    EXPECT_EQ(corners_text(element_pool.at(3)), "(2,2)(1,2)(1,1)(2,1)");
    EXPECT_EQ(g.count("loop"), 2);  // each mirrored element is drawn

    EXPECT_EQ(N->degree, 4);
    for (Node* n : {loop[1], loop[3], loop[5], loop[7]}) EXPECT_EQ(n->degree, 3);
    for (Node* n : {loop[0], loop[2], loop[4], loop[6]}) EXPECT_EQ(n->degree, 2);
    EXPECT_EQ(element_pool.at(2).area2, element_pool.at(0).area2);
    EXPECT_FALSE(N->flags & NODE_OPEN);
    expect_valid_mesh(loop);
}

TEST_F(Symmetry, DampedVertexAnglesMoveTheSplitToTheOtherAxis) {
    // (1,0) and (1,2) fall short of pi by the damping of angle_at, so the
    // chord between the exact side nodes (2,1) and (0,1) scores better.
    std::vector<Node*> loop = square(true);
    ASSERT_LT(loop[1]->angle, PI);
    LoopSnapshot before(loop);
    LoopTask task = loop_task(loop[0]);
    convex_entry(task);
    before.expect_unchanged();

    ASSERT_EQ(node_pool.count(), 9);
    ASSERT_EQ(element_pool.count(), 4);
    const std::vector<std::string> lines = drawn_split_lines(g);
    ASSERT_EQ(lines.size(), 2u);  // the axis, then one split of the back half
    EXPECT_EQ(lines[0], line_text(2, 1, 0, 1));
    EXPECT_EQ(g.count("loop"), 2);
    // Elements 2 and 3 are 0 and 1 reflected in y = 1, corners reversed.
    for (int i = 0; i < 2; ++i) {
        const Element& e = element_pool.at(i);
        const Element& m = element_pool.at(i + 2);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(m.nodes[c]->x, e.nodes[3 - c]->x);
            EXPECT_EQ(m.nodes[c]->y, 2 - e.nodes[3 - c]->y);
        }
    }
    expect_valid_mesh(loop);
}

TEST_F(Symmetry, MirroredBackLoopNodesAndNestedMirrors) {
    // 4 x 2: split at x = 2, each half is a 2 x 2 square mirrored again.
    std::vector<Node*> loop = make_polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {4, 2, 4, 2});
    LoopSnapshot before(loop);
    LoopTask task = loop_task(loop[0]);
    convex_entry(task);
    before.expect_unchanged();
    EXPECT_EQ(element_pool.count(), 8);
    EXPECT_EQ(g.count("loop"), 4 + 2);  // right half (4), left half's mirror (2)
    // Every node has its mirror image in x = 2.
    for_each_live_node([](Node& n) { EXPECT_NE(node_at(4 - n.x, n.y), nullptr); });
    expect_valid_mesh(loop);
}

TEST_F(Symmetry, BackLoopWithoutNewNodesIsMirroredIntoElementsOnly) {
    // 4 x 1 strip: the split (2,0)-(2,1) and the left half's split have R = 1.
    std::vector<Node*> loop = make_loop({{0, 0},
                                         {1, 0, true},
                                         {2, 0, true},
                                         {3, 0, true},
                                         {4, 0},
                                         {4, 1},
                                         {3, 1, true},
                                         {2, 1, true},
                                         {1, 1, true},
                                         {0, 1}});
    LoopSnapshot before(loop);
    LoopTask task = loop_task(loop[0]);
    convex_entry(task);
    before.expect_unchanged();

    EXPECT_EQ(node_pool.count(), 10);
    ASSERT_EQ(element_pool.count(), 4);
    const std::vector<std::string> lines = drawn_split_lines(g);
    ASSERT_EQ(lines.size(), 2u);  // the axis, then one split of the left half
    EXPECT_EQ(lines[0], line_text(2, 0, 2, 1));
    EXPECT_EQ(g.count("loop"), 2);
    // Elements 2 and 3 are 0 and 1 reflected in x = 2, corners reversed.
    for (int i = 0; i < 2; ++i) {
        const Element& e = element_pool.at(i);
        const Element& m = element_pool.at(i + 2);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.nodes[c], node_at(4 - e.nodes[3 - c]->x, e.nodes[3 - c]->y));
    }
    for (Node* n : {loop[1], loop[2], loop[3], loop[6], loop[7], loop[8]}) EXPECT_EQ(n->degree, 3);
    for (Node* n : {loop[0], loop[4], loop[5], loop[9]}) EXPECT_EQ(n->degree, 2);
    expect_valid_mesh(loop);
}

TEST_F(Symmetry, HalvesCompareAnglesAndSides) {
    std::vector<Node*> loop = square(false);
    // From the split (1,0)-(1,2): front part walked forwards, back part backwards.
    EXPECT_TRUE(symmetric_halves(loop[2], loop[0]));
    loop[3]->angle = PI - 1e-8;
    EXPECT_FALSE(symmetric_halves(loop[2], loop[0]));
    loop[3]->angle = PI;
    loop[4]->x = 2 + 1e-8;
    EXPECT_FALSE(symmetric_halves(loop[2], loop[0]));
}

TEST_F(Symmetry, EveryConditionIsNeededToMirror) {
    std::vector<Node*> loop = square(false);
    const double q = PI / 2;
    const SplitLine symmetric{loop[1], loop[5], 2, 4, 2, 2, q, q, q, q, 4, 4};
    struct Case {
        const char* what;
        uint32_t n;
        void (*change)(SplitLine&);
        bool mirrored;
    };
    const Case cases[] = {
        {"all hold", 8, [](SplitLine&) {}, true},
        {"six nodes", 6, [](SplitLine&) {}, false},
        {"areas differ", 8, [](SplitLine& s) { s.front_area2 += 1e-8; }, false},
        {"areas within 2^-28", 8, [](SplitLine& s) { s.front_area2 += 1e-9; }, true},
        {"side counts differ", 8, [](SplitLine& s) { s.k = 3; }, false},
        {"A not bisected", 8, [](SplitLine& s) { s.a1 += 1e-8; }, false},
        {"B not bisected", 8, [](SplitLine& s) { s.a4 += 1e-8; }, false},
    };
    for (const Case& c : cases) {
        SplitLine s = symmetric;
        c.change(s);
        EXPECT_EQ(mirror_applies(s, c.n, loop[2], loop[0]), c.mirrored) << c.what;
    }
    loop[2]->angle = PI / 2 + 1e-8;
    EXPECT_FALSE(mirror_applies(symmetric, 8, loop[2], loop[0])) << "halves differ";
}

}  // namespace
