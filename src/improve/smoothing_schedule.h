// SmoothingSchedule: the sweep in pool order as a tree of tasks.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// The sweep in pool order as a tree of tasks that workers can share. Pool
// order is the order of meshing: a split line's nodes, then all of its back
// part, then all of its front part, and no element has corners in both parts.
// So once a split line's nodes have moved, the two parts read none of each
// other and can move at the same time, each in its own pool order, and every
// node still sees the positions the sweep in pool order gives it.
//
// A task covers a range of the pool: its own nodes move in pool order, and
// between them come groups of child tasks (consecutive ranges) that may move
// at the same time. Built from the split ranges kept while meshing (those
// too small to be worth handing to another worker are moved by the task
// around them) and then checked edge by edge against the mesh as it is now:
// where an element (after stitching, cosmetics or anything else) joins two
// children, their parent moves its children one after the other.
struct SmoothingTask {
    struct Item {
        int32_t first;  // pool index of a run of own nodes, or position in children
        int32_t last;   // one past the run, or one past the group's last position
        bool children;
    };
    std::vector<Item> items;
    std::vector<int32_t> children;  // child tasks in pool order
    int32_t start;
    int32_t end;
    int32_t parent;  // -1 for the root, which covers the whole pool
};

struct SmoothingSchedule {
    std::vector<SmoothingTask> tasks;  // parents before children; 0 is the root
};

// The schedule of the current mesh; the pool must not change while it is used.
SmoothingSchedule make_smoothing_schedule();

// Whether some of the schedule's tasks can move at the same time: else the
// sweep is the same on one worker, without the cost of handing tasks out.
bool moves_side_by_side(const SmoothingSchedule& schedule);

// Moves every node of the pool once, as the sweep in pool order does, on
// every worker of the pool: move(first, last, worker) moves the nodes of pool
// indices first .. last - 1 in that order.
void run_smoothing_schedule(const SmoothingSchedule& schedule,
                            const std::function<void(int32_t, int32_t, int)>& move);
