// Loops without a chord of the standard quality are split along the best
// chord of a looser search and meshed on.
#include <vector>

#include "loop_fixture.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "mesh/split_search.h"
#include "mesh/visibility.h"
#include "store/elems.h"
#include "test_support.h"

namespace {

using RelaxedSplit = KiromTest;

// Searches from the standard quality down to the loosest one; the first
// that finds a chord, or -1.
int first_quality_that_splits(const LoopTask& task, bool visibility, SplitLine& s) {
    const SplitQuality steps[] = {SPLIT_QUALITY_STANDARD, {0.05, 0.25}, {0.02, 0.1}, {0.005, 0.0}};
    for (int i = 0; i < 4; ++i)
        if (find_split_line(task, task.weights, visibility || i > 0, s, steps[i])) return i;
    return -1;
}

TEST_F(RelaxedSplit, LoopsWithoutAStandardChordAreMeshedAndLeftAsTheyWere) {
    struct Case {
        const char* name;
        std::vector<LoopPoint> points;
        double size;
        bool reflex;
        int quality;  // the first search step that finds a chord
    };
    const Case cases[] = {
        // Every chord leaves a partial angle below 0.1 rad.
        {"sliver", {{0, 0}, {3.3, 0, true}, {6.6, 0, true}, {10, 0}, {10, 0.1}, {5, 0.05, true}},
         1, false, 2},
        // Every chord passes within half a size of one of the two reflex corners.
        {"C shape with large sizes",
         {{0, 0}, {4, 0}, {4, 1}, {1, 1.2}, {1, 1.8}, {4, 2}, {4, 3}, {0, 3}}, 10, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        std::vector<Node*> loop = make_loop(c.points, c.size);
        LoopTask task = loop_task(loop[0]);
        SplitLine s;
        EXPECT_EQ(first_quality_that_splits(task, c.reflex, s), c.quality);
        LoopSnapshot before(loop);
        if (c.reflex)
            reflex_entry(task);
        else
            convex_entry(task);
        before.expect_unchanged();
        EXPECT_GT(element_pool.count(), 0);
        expect_valid_mesh(loop);
    }
}

TEST_F(RelaxedSplit, LoosestSearchStillKeepsChordsInsideTheLoop) {
    // The C shape's chord (0,0)-(4,2) would cross the notch: no relaxation
    // lets a chord cross a side or leave a corner along one of its sides.
    std::vector<Node*> loop =
        make_loop({{0, 0}, {4, 0}, {4, 1}, {1, 1.2}, {1, 1.8}, {4, 2}, {4, 3}, {0, 3}}, 10);
    const SplitQuality loosest{0.005, 0.0};
    EXPECT_TRUE(split_line_blocked(*loop[0], *loop[5], loosest.reflex_clearance));
    SplitLine s;
    ASSERT_TRUE(find_split_line(loop_task(loop[0]), WEIGHTS_DEFAULT, true, s, loosest));
    EXPECT_FALSE(split_line_blocked(*s.a, *s.b, 0.0));
    for (double angle : {s.a1, s.a2, s.a3, s.a4}) EXPECT_GE(angle, loosest.min_partial_angle);
    EXPECT_EQ((s.k + s.count) % 2, 0u);
}

}  // namespace
