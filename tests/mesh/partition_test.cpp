/*
 * Checks how a loop is cut into quadrilaterals: which chord is chosen, in which order the corners
 * come out, and which weight table the sub-loops carry. Each test links a loop by hand, makes a
 * task from one of its nodes and either searches for a split or calls a convex entry. Results are
 * read from the element pool and from the split lines recorded by the fixture's graphics. The
 * first recorded line is the split of the whole loop, later ones belong to sub-loops.
 */
#include <vector>

#include "base/stage_slots.h"
#include "loop_fixture.h"
#include "mesh/loop_task.h"
#include "mesh/mesh_std.h"
#include "mesh/split_search.h"
#include "mesh_test_helpers.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "test_support.h"

namespace {

class Partition : public KiromTest {
protected:
    void SetUp() override {
        KiromTest::SetUp();
        // Installed after the base set-up; a test that resets the program state midway has to
        // install it again.
        set_graphics(&g);
    }
    std::vector<std::string> split_lines() const { return drawn_split_lines(g); }
    RecordingGraphics g;
};

TEST_F(Partition, FourNodeLoopBecomesOneElement) {
    std::vector<Node*> loop = make_loop({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Starting at loop[1] rather than loop[0] shows that the element's corners begin at the task's
    // first node.
    LoopTask task = loop_task(loop[1]);
    convex_entry(task);
    ASSERT_EQ(element_pool.count(), 1);
    const Element& e = element_pool.at(0);
    EXPECT_EQ(corners_text(e), "(1,0)(1,1)(0,1)(0,0)");
    EXPECT_EQ(e.area2, task.area2);
    for (Node* n : loop) {
        // One element plus one for lying on the loop.
        EXPECT_EQ(n->degree, 2);
        ASSERT_EQ(n->element_count, 1);
        EXPECT_EQ(n->elements[0], &e);
    }
    EXPECT_TRUE(split_lines().empty());
}

TEST_F(Partition, RectangleOfSixNodesGivesTwoElements) {
    std::vector<Node*> loop =
        make_loop({{0, 0}, {1, 0, true}, {2, 0}, {2, 1}, {1, 1, true}, {0, 1}});
    LoopSnapshot before(loop);
    LoopTask task = loop_task(loop[0]);
    convex_entry(task);
    before.expect_unchanged();
    // The chord has length 1 at size 1, so it is a single element side and adds no node.
    EXPECT_EQ(node_pool.count(), 6);
    ASSERT_EQ(element_pool.count(), 2);
    EXPECT_EQ(corners_text(element_pool.at(0)), "(1,0)(1,1)(0,1)(0,0)");
    // Six-node loops are never mirrored: the front loop is meshed from B.
    EXPECT_EQ(corners_text(element_pool.at(1)), "(1,1)(1,0)(2,0)(2,1)");
    EXPECT_EQ(g.count("loop"), 0);
    EXPECT_EQ(split_lines(), std::vector<std::string>{line_text(1, 0, 1, 1)});
    // area2 is twice the area: each half is a unit square.
    EXPECT_EQ(element_pool.at(0).area2, 2.0);
    EXPECT_EQ(element_pool.at(1).area2, 2.0);
    expect_valid_mesh(loop);
}

TEST_F(Partition, StripTakesFirstOfEqualChords) {
    std::vector<Node*> loop = make_loop({{0, 0},
                                         {1, 0, true},
                                         {2, 0, true},
                                         {3, 0},
                                         {3, 1},
                                         {2, 1, true},
                                         {1, 1, true},
                                         {0, 1}});
    LoopTask task = loop_task(loop[0]);
    SplitLine s;
    ASSERT_TRUE(find_split_line(task, WEIGHTS_DEFAULT, false, s));
    EXPECT_EQ(s.a, loop[1]);
    EXPECT_EQ(s.b, loop[6]);
    // From loop[1] to loop[6] is 5 steps, and the chord counts as 1 side. That closes one sub-loop
    // of 5 + 1 = 6 sides and another of 3 + 1 = 4, both even as quadrilaterals require.
    EXPECT_EQ(s.k, 5u);
    EXPECT_EQ(s.count, 1u);

    LoopSnapshot before(loop);
    convex_entry(task);
    before.expect_unchanged();
    ASSERT_FALSE(split_lines().empty());
    EXPECT_EQ(split_lines()[0], line_text(1, 0, 1, 1));
    // The four-node loop gives one element and the six-node loop two.
    EXPECT_EQ(element_pool.count(), 3);
    expect_valid_mesh(loop);
}

// Records the tasks handed to the slot by the call under test (depth 1) and
// meshes them with the convex entry.
struct SlotSpy {
    static inline std::vector<LoopTask> seen;
    static inline int depth = 0;
    static void mesh(LoopTask& task) {
        // The task is copied before meshing can change it. Splits of a sub-loop come back through
        // this slot with depth above 0 and are meshed but not recorded.
        if (depth == 0) seen.push_back(task);
        depth += 1;
        convex_entry_no_symmetry(task);
        depth -= 1;
    }
};

TEST_F(Partition, SmallLoopsSwitchWeightTables) {
    const std::vector<LoopPoint> six = {{0, 0}, {1, 0, true}, {2, 0}, {2, 1}, {1, 1, true}, {0, 1}};
    const std::vector<LoopPoint> eight = {{0, 0}, {1, 0, true}, {2, 0, true}, {3, 0},
                                          {3, 1}, {2, 1, true}, {1, 1, true}, {0, 1}};
    // carried is the table in the task given to the entry, expected the one its two sub-loops must
    // receive.
    struct Case {
        const std::vector<LoopPoint>* loop;
        const double* carried;
        const double* expected;
    };
    // Equal in content to the default but another table: tables go by identity.
    static const double default_copy[6] = {0.52, 0.17, 0.0, 0.17, 0.14, 3.725290298461914e-09};
    // At six nodes the default table gives way to WEIGHTS_SMALL and the other tables to
    // WEIGHTS_SMALL_NESTED; at eight nodes the carried table is passed on unchanged.
    const Case cases[] = {
        {&six, WEIGHTS_DEFAULT, WEIGHTS_SMALL},
        {&six, default_copy, WEIGHTS_SMALL_NESTED},
        {&six, WEIGHTS_SMALL, WEIGHTS_SMALL_NESTED},
        {&six, WEIGHTS_SMALL_NESTED, WEIGHTS_SMALL_NESTED},
        {&eight, WEIGHTS_DEFAULT, WEIGHTS_DEFAULT},
        {&eight, WEIGHTS_SMALL, WEIGHTS_SMALL},
    };
    for (const Case& c : cases) {
        reset_program_state();
        // Set after the reset and before the entry runs, since the entry passes its sub-loops to
        // whatever the slot holds.
        stage_slots.mesh_loop = SlotSpy::mesh;
        SlotSpy::seen.clear();
        std::vector<Node*> loop = make_loop(*c.loop);
        LoopTask task = loop_task(loop[0], c.carried);
        convex_entry_no_symmetry(task);
        // One split hands over two sub-loops. With the default table the eight-node loop gives one
        // of four and one of six nodes, and the latter's own two parts are left out by the depth
        // test.
        ASSERT_EQ(SlotSpy::seen.size(), 2u);
        for (const LoopTask& sub : SlotSpy::seen) EXPECT_EQ(sub.weights, c.expected);
    }
}

TEST_F(Partition, SmallLoopsAreScoredWithTheTableInUse) {
    // Each of the three tables picks a different chord of this hexagon.
    const std::vector<LoopPoint> hexagon = {{1.5, 0},  {1, 1.5},   {-1, 1.5},
                                            {-2.5, 0}, {-1, -1.5}, {1.5, -2}};
    struct Case {
        const double* carried;
        std::string first_split;
    };
    const Case cases[] = {
        {WEIGHTS_DEFAULT, line_text(-1, 1.5, -1, -1.5)},      // scored with WEIGHTS_SMALL
        {WEIGHTS_SMALL, line_text(1, 1.5, -1, -1.5)},         // with WEIGHTS_SMALL_NESTED
        {WEIGHTS_SMALL_NESTED, line_text(1, 1.5, -1, -1.5)},
    };
    for (const Case& c : cases) {
        reset_program_state();
        // The recorder outlives the cases, so old calls are dropped; otherwise split_lines()[0]
        // would still be the first case's chord.
        g.calls.clear();
        set_graphics(&g);
        std::vector<Node*> loop = make_loop(hexagon);
        LoopTask task = loop_task(loop[0], c.carried);
        convex_entry(task);
        ASSERT_FALSE(split_lines().empty());
        EXPECT_EQ(split_lines()[0], c.first_split);
        expect_valid_mesh(loop);
    }
    SplitLine s;
    // The search is called directly, without the entry's change of table, so the default weights
    // really score the hexagon. The loop variable is gone by now, but the last case's nodes are
    // still live and node_at finds one.
    ASSERT_TRUE(find_split_line(loop_task(node_at(1.5, 0)), WEIGHTS_DEFAULT, false, s));
    EXPECT_EQ(s.b->x, -1);  // the default table would have chosen (1.5,0)-(-1,-1.5)
    EXPECT_EQ(s.a->x, 1.5);
}

}  // namespace
