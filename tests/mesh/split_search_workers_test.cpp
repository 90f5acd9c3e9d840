// The split search of a large loop on several workers chooses exactly the
// pair the search on one thread chooses.
#include <cstring>
#include <vector>

#include "base/workers.h"
#include "loop_fixture.h"
#include "mesh/split_search.h"
#include "test_support.h"

namespace {

class SplitSearchWorkers : public KiromTest {
protected:
    // The search with 1 worker, then with each count in turn; every result
    // must be the same to the bit.
    void expect_same_on_workers(const LoopTask& task, bool visibility) {
        set_worker_count(1);
        SplitLine one{};
        const bool found = find_split_line(task, WEIGHTS_DEFAULT, visibility, one);
        for (int workers : {2, 3, 8}) {
            set_worker_count(workers);
            SplitLine many{};
            EXPECT_EQ(find_split_line(task, WEIGHTS_DEFAULT, visibility, many), found) << workers;
            EXPECT_EQ(std::memcmp(&one, &many, sizeof one), 0) << workers << " workers";
        }
        set_worker_count(1);
    }
};

TEST_F(SplitSearchWorkers, SquareFullOfEqualChords) {
    // 80 elements a side: hundreds of chords tie, the first one must win.
    std::vector<Node*> loop = make_polygon({{0, 0}, {8, 0}, {8, 8}, {0, 8}}, {80, 80, 80, 80}, 0.1);
    ASSERT_GE(loop.size(), 256u);
    expect_same_on_workers(loop_task(loop[0]), false);
    expect_same_on_workers(loop_task(loop[57]), false);
}

TEST_F(SplitSearchWorkers, GradedAndReflexLoops) {
    std::vector<Node*> graded = make_polygon({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, {200, 30, 200, 30},
                                             0.02, {0.05, 0.005, 0.005, 0.05});
    expect_same_on_workers(loop_task(graded[3]), false);
    std::vector<Node*> l_shape = make_polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                                              {80, 40, 40, 40, 40, 80}, 0.025);
    expect_same_on_workers(loop_task(l_shape[0]), true);
}

}  // namespace
