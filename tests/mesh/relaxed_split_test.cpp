// Loops without a chord of the standard quality are split along the best
// chord of a looser search and meshed on.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "loop_fixture.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "mesh/split_search.h"
#include "mesh/visibility.h"
#include "store/elems.h"
#include "store/node_class.h"
#include "test_support.h"

namespace {

using RelaxedSplit = KiromTest;

// Searches from the standard quality down to the loosest one; the first
// that finds a chord, or -1.
int first_quality_that_splits(const LoopTask& task, bool visibility, SplitLine& s) {
    if (find_split_line(task, task.weights, visibility, s)) return 0;
    int i = 1;
    for (const SplitQuality& quality : SPLIT_QUALITY_RELAXED) {
        if (find_split_line(task, task.weights, true, s, quality)) return i;
        i += 1;
    }
    return -1;
}

const SplitQuality& loosest_quality() { return std::end(SPLIT_QUALITY_RELAXED)[-1]; }

TEST_F(RelaxedSplit, LoopsWithoutAStandardChordAreMeshedAndLeftAsTheyWere) {
    struct Case {
        const char* name;
        std::vector<LoopPoint> points;
        double size;
        bool reflex;
        int quality;  // the first search step that finds a chord
        // The nodes' angles where they are partial angles of earlier
        // splits, not those of their neighbours (none: as make_loop gives).
        std::vector<double> angles = {};
    };
    const Case cases[] = {
        // Every chord leaves a partial angle below 0.1 rad.
        {"sliver", {{0, 0}, {3.3, 0, true}, {6.6, 0, true}, {10, 0}, {10, 0.1}, {5, 0.05, true}},
         1, false, 2},
        // Every chord passes within half a size of one of the two reflex corners.
        {"C shape with large sizes",
         {{0, 0}, {4, 0}, {4, 1}, {1, 1.2}, {1, 1.8}, {4, 2}, {4, 3}, {0, 3}}, 10, true, 3},
        // A part of a 2000-gon of size 0.5 between three split lines, as
        // the partition leaves it: corners of 0.009 and 0.05, every chord
        // with a partial angle below 0.005.
        {"thin part of a 2000-gon",
         {{0.84446561998974068, -0.53404004075261446},
          {0.85260382349684194, -0.52154072825149322, true},
          {0.8607420270039432, -0.50904141575037198},
          {0.80344140011212728, -0.5953838397083554},
          {0.80530788571112211, -0.59285682016105912},
          {0.82979265870520869, -0.55633708139088434}},
         0.5, false, 4,
         {3.1365087659876836, PI, 0.008760264839628204, 0.050285356141886138, 3.0955807050491155,
          3.1328834426486076}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        std::vector<Node*> loop = make_loop(c.points, c.size);
        for (size_t i = 0; i < c.angles.size(); ++i) {
            loop[i]->angle = c.angles[i];
            loop[i]->weight = split_weight(*loop[i]);
        }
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
    const SplitQuality& loosest = loosest_quality();
    EXPECT_TRUE(split_line_blocked(*loop[0], *loop[5], loosest.reflex_clearance));
    SplitLine s;
    ASSERT_TRUE(find_split_line(loop_task(loop[0]), WEIGHTS_DEFAULT, true, s, loosest));
    EXPECT_FALSE(split_line_blocked(*s.a, *s.b, 0.0));
    for (double angle : {s.a1, s.a2, s.a3, s.a4}) EXPECT_GE(angle, loosest.min_partial_angle);
    EXPECT_GT(s.a1, SMALLEST_ANGLE);
    EXPECT_GT(s.a3, SMALLEST_ANGLE);
    EXPECT_EQ((s.k + s.count) % 2, 0u);
}

TEST_F(RelaxedSplit, ConvexPolygonsOfAnyVertexCountAreMeshed) {
    // Regular polygons on the unit circle, each side one element or more:
    // with sizes far above the sides' length the partition cuts off thin
    // parts whose every chord has partial angles below 0.005.
    struct Case {
        int n;
        double size;
    };
    const Case cases[] = {{3, 0.5},   {4, 0.05},   {5, 0.5},    {6, 0.2},   {7, 0.05},
                          {8, 0.5},   {13, 0.1},   {64, 0.5},   {200, 0.5}, {500, 0.5},
                          {1600, 0.5}, {2000, 0.5}, {2000, 0.05}, {3000, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " vertices, size " << c.size);
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        std::vector<Point> vertices;
        std::vector<int> counts;
        int total = 0;
        for (int i = 0; i < c.n; ++i) {
            const double a = 2 * M_PI * i / c.n;
            vertices.push_back({std::cos(a), std::sin(a)});
            const double side = 2 * std::sin(M_PI / c.n);
            counts.push_back(std::max(1, static_cast<int>(std::lround(side / c.size))));
            total += counts.back();
        }
        if (total % 2 != 0) counts[0] += 1;
        std::vector<Node*> loop = make_polygon(vertices, counts, c.size);
        LoopTask task = loop_task(loop[0]);
        EXPECT_NO_THROW(convex_entry(task));
        expect_valid_mesh(loop);
    }
}

}  // namespace
