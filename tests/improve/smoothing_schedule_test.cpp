// Smoothing on several workers by the schedule of split ranges moves every
// node exactly as the sweep in pool order on one thread, whatever ranges it
// is given, and runs the parts that read none of each other side by side.
#include "improve/smoothing_schedule.h"

#include <cmath>
#include <vector>

#include "base/settings.h"
#include "base/workers.h"
#include "improve/smoothing.h"
#include "mesh/quad_grid.h"
#include "store/split_ranges.h"
#include "test_support.h"

namespace {

using SmoothingSchedules = KiromTest;

// Two grids of 110 x 100 squares side by side, the second after the first in
// the pool, their interiors shaken; together over the parallel threshold.
struct TwoGrids {
    QuadGrid left{110, 100};
    int32_t split = node_pool.count();
    QuadGrid right{110, 100};
    TwoGrids() {
        for (Node* n : right.nodes) n->x += 120;
        int k = 0;
        node_pool.for_each([&](Node& n) {
            k += 1;
            if (n.flags & NODE_OPEN) return;
            n.x += 0.3 * std::sin(12.9898 * k);
            n.y += 0.3 * std::sin(78.233 * k);
        });
    }
};

std::vector<Point> positions() {
    std::vector<Point> out;
    node_pool.for_each([&](Node& n) { out.push_back({n.x, n.y}); });
    return out;
}

// The positions after smoothing with the given number of workers, from the
// positions the pool holds now (which are put back afterwards).
std::vector<Point> smoothed_on(int workers) {
    const std::vector<Point> before = positions();
    set_worker_count(workers);
    smooth_mesh(SmoothingGoal::mean_height);
    set_worker_count(1);
    std::vector<Point> after = positions();
    int32_t i = 0;
    node_pool.for_each([&](Node& n) {
        n.x = before[i].x;
        n.y = before[i].y;
        i += 1;
    });
    return after;
}

void expect_same_as_one_thread() {
    const std::vector<Point> one = smoothed_on(1);
    for (int workers : {2, 4, 8}) {
        const std::vector<Point> many = smoothed_on(workers);
        ASSERT_EQ(many.size(), one.size());
        for (size_t i = 0; i < one.size(); ++i)
            ASSERT_TRUE(many[i].x == one[i].x && many[i].y == one[i].y)
                << "node " << i << " with " << workers << " workers";
    }
}

// Number of groups in the root's items, and the largest group.
std::pair<int, int> root_groups(const SmoothingSchedule& s) {
    int groups = 0, largest = 0;
    for (const SmoothingTask::Item& item : s.tasks[0].items)
        if (item.children) {
            groups += 1;
            largest = std::max(largest, item.last - item.first);
        }
    return {groups, largest};
}

}  // namespace

TEST_F(SmoothingSchedules, ApartPartsMoveTogetherAndJoinedOnesInTurn) {
    TwoGrids g;
    split_ranges = {{0, g.split}, {g.split, node_pool.count()}};
    set_worker_count(4);
    EXPECT_EQ(root_groups(make_smoothing_schedule()), std::make_pair(1, 2));
    expect_same_as_one_thread();

    // One element joining the grids: the two parts now read each other.
    grid_quad(g.left.at(109, 50), g.right.at(1, 50), g.right.at(1, 51), g.left.at(109, 51));
    set_worker_count(4);
    EXPECT_EQ(root_groups(make_smoothing_schedule()), std::make_pair(2, 1));
    expect_same_as_one_thread();
}

TEST_F(SmoothingSchedules, RangesThatCutThroughTheMeshStayExact) {
    TwoGrids g;
    const int32_t row = 111;
    // Nested bands of rows: neighbouring bands read each other, so the check
    // must turn every such pair back into pool order; plus a range that does
    // not nest and one past the pool, which are left out.
    split_ranges = {{0, g.split},          {row * 3, row * 40},    {row * 5, row * 20},
                    {row * 20, row * 40},  {row * 40, g.split},    {g.split, g.split + row * 50},
                    {g.split + row * 10, g.split + row * 60},      {g.split + row * 50, node_pool.count()},
                    {g.split, node_pool.count() + 5}};
    expect_same_as_one_thread();
}

TEST_F(SmoothingSchedules, ConstrainedNodesAndNoRangesAtAll) {
    TwoGrids g;
    settings.constrained_smoothing = true;
    settings.constraint_factor = 0.01;
    node_pool.for_each([](Node& n) {
        if (n.number % 3 == 0) n.flags |= NODE_CONSTRAINED;
    });
    expect_same_as_one_thread();
    split_ranges = {{0, g.split}, {g.split, node_pool.count()}};
    expect_same_as_one_thread();
}
