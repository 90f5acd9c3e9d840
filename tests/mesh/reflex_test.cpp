#include <vector>

#include "base/stage_slots.h"
#include "loop_fixture.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "mesh/split_search.h"
#include "mesh/visibility.h"
#include "mesh_test_helpers.h"
#include "store/elems.h"
#include "store/geometry_ops.h"
#include "store/nodes.h"
#include "test_support.h"

namespace {

using Reflex = KiromTest;

std::vector<Node*> l_shape() {
    return make_loop({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
}

TEST_F(Reflex, ChordThroughTheReflexCornerIsBlocked) {
    std::vector<Node*> loop = l_shape();
    Node* corner = loop[3];
    ASSERT_TRUE(corner->flags & NODE_REFLEX);
    EXPECT_TRUE(split_line_blocked(*loop[1], *loop[5]));
    EXPECT_TRUE(split_line_blocked(*loop[5], *loop[1]));
    // The two sides meeting at (1,1) block it on their own too.
    corner->flags &= ~NODE_REFLEX;
    EXPECT_TRUE(split_line_blocked(*loop[1], *loop[5]));
    corner->flags |= NODE_REFLEX;
    // The reflex corner as an end takes no part; no side is crossed.
    EXPECT_FALSE(split_line_blocked(*corner, *loop[0]));
    EXPECT_FALSE(split_line_blocked(*loop[0], *corner));
}

TEST_F(Reflex, ReflexNodeNearTheLineBlocksBeyondTheSegment) {
    // Segment (0,0)-(2,0); P = (3, 0.1) lies off the segment, near its line.
    struct Case {
        double size;
        bool reflex;
        bool blocked;
    };
    const Case cases[] = {{1.0, true, true}, {0.2, true, false}, {1.0, false, false}};
    for (const Case& c : cases) {
        std::vector<Node*> loop = make_loop({{0, 0}, {1, -1}, {2, 0}, {3, -1}, {3, 0.1}, {1, 1}});
        Node* P = loop[4];
        P->size = c.size;
        P->flags = c.reflex ? P->flags | NODE_REFLEX : P->flags & ~NODE_REFLEX;
        for (Node* n : loop)
            if (n != P) n->flags &= ~NODE_REFLEX;
        EXPECT_EQ(split_line_blocked(*loop[0], *loop[2]), c.blocked)
            << "size " << c.size << " reflex " << c.reflex;
    }
}

TEST_F(Reflex, SidesTouchingWithinToleranceBlockParallelOnesNever) {
    // Segment (0,0)-(2,0); the rest of the loop runs from (2,0) back to (0,0).
    struct Case {
        std::vector<LoopPoint> rest;
        bool blocked;
    };
    const Case cases[] = {
        {{{2, -1}, {2, 1}, {-1, 2}}, true},                // through the segment's end
        {{{2 + 1e-9, -1}, {2 + 1e-9, 1}, {-1, 2}}, true},  // within 2^-28 of it
        {{{2 + 1e-8, -1}, {2 + 1e-8, 1}, {-1, 2}}, false},
        {{{3, 1}, {1, 1}, {1, 0}, {-1, 2}}, true},         // a side ending on the segment
        {{{3, 1}, {1, 1}, {1, 1e-8}, {-1, 2}}, false},
        {{{1.5, 0}, {0.5, 0}}, false},                     // parallel and overlapping
        {{{1.5, 1e-10}, {0.5, 0}}, false},                 // den below 2^-28
    };
    for (const Case& c : cases) {
        std::vector<LoopPoint> pts = {{0, 0}, {0.5, -2}, {1.5, -2}, {2, 0}};
        pts.insert(pts.end(), c.rest.begin(), c.rest.end());
        std::vector<Node*> loop = make_loop(pts);
        for (Node* n : loop) n->flags &= ~NODE_REFLEX;
        std::vector<Point> rest;
        for (const LoopPoint& p : c.rest) rest.push_back({p.x, p.y});
        EXPECT_EQ(split_line_blocked(*loop[0], *loop[3]), c.blocked) << points_text(rest);
    }
}

// Counts the calls of both slots, meshing with the default entries.
struct SlotCounter {
    static inline int convex = 0, reflex = 0;
    static void mesh(LoopTask& t) {
        convex += 1;
        convex_entry(t);
    }
    static void mesh_reflex(LoopTask& t) {
        reflex += 1;
        reflex_entry(t);
    }
};

TEST_F(Reflex, LShapeIsMeshedAndSubLoopsGoToTheConvexSlot) {
    std::vector<Node*> loop = make_polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                                           {2, 1, 1, 1, 1, 2});
    Node* corner = node_at(1, 1);
    ASSERT_TRUE(corner->flags & NODE_REFLEX);
    SlotCounter::convex = SlotCounter::reflex = 0;
    stage_slots.mesh_loop = SlotCounter::mesh;
    stage_slots.mesh_loop_reflex = SlotCounter::mesh_reflex;
    LoopSnapshot before(loop);
    LoopTask task = loop_task(loop[0]);
    reflex_entry(task);
    before.expect_unchanged();
    EXPECT_TRUE(corner->flags & NODE_REFLEX);  // set again from its restored angle
    // The split (1,0)-(1,1) leaves (1,1) at pi in the back loop: both
    // sub-loops enter the reflex slot; the 4-node one becomes an element
    // there, the 6-node one is handed on and meshed by the convex slot.
    EXPECT_EQ(SlotCounter::reflex, 2);
    EXPECT_EQ(SlotCounter::convex, 3);
    ASSERT_EQ(element_pool.count(), 3);
    EXPECT_EQ(corners_text(element_pool.at(2)), "(1,1)(1,0)(2,0)(2,1)");
    expect_valid_mesh(loop);
}

TEST_F(Reflex, BestChordTooCloseToAReflexCornerIsPassedOver) {
    // The best-scoring chord (0,0)-(1,1.2) passes 0.38 from the reflex
    // corner (1,1.8), closer than half its size.
    const std::vector<LoopPoint> c_shape = {{0, 0},   {4, 0}, {4, 1}, {1, 1.2},
                                            {1, 1.8}, {4, 2}, {4, 3}, {0, 3}};
    std::vector<Node*> loop = make_loop(c_shape);
    SplitLine s;
    ASSERT_TRUE(find_split_line(loop_task(loop[0]), WEIGHTS_DEFAULT, false, s));
    EXPECT_EQ(s.a, loop[0]);
    EXPECT_EQ(s.b, loop[3]);
    ASSERT_TRUE(find_split_line(loop_task(loop[0]), WEIGHTS_DEFAULT, true, s));
    EXPECT_EQ(s.a, loop[1]);
    EXPECT_EQ(s.b, loop[3]);
}

TEST_F(Reflex, FourNodeLoopWithReflexCornerIsOneElement) {
    std::vector<Node*> loop = make_loop({{0, 0}, {2, 0}, {0.5, 0.5}, {0, 2}});
    ASSERT_TRUE(loop[2]->flags & NODE_REFLEX);
    LoopTask task = loop_task(loop[0]);
    reflex_entry(task);
    ASSERT_EQ(element_pool.count(), 1);
    EXPECT_EQ(corners_text(element_pool.at(0)), "(0,0)(2,0)(0.5,0.5)(0,2)");
}

TEST_F(Reflex, LoopWithoutReflexNodeIsHandedToTheConvexSlot) {
    SlotCounter::convex = 0;
    stage_slots.mesh_loop = SlotCounter::mesh;
    std::vector<Node*> loop =
        make_loop({{0, 0}, {1, 0, true}, {2, 0}, {2, 1}, {1, 1, true}, {0, 1}});
    LoopTask task = loop_task(loop[0], WEIGHTS_SMALL);
    reflex_entry_no_symmetry(task);
    EXPECT_EQ(SlotCounter::convex, 3);  // the loop itself, then its two halves
    EXPECT_EQ(element_pool.count(), 2);
}

}  // namespace
