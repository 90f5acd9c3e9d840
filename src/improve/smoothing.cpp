// The smoothing stages: sweeps of least-squares steps until they settle.
#include "improve/smoothing.h"

#include <cmath>
#include <vector>

#include "base/settings.h"
#include "base/workers.h"
#include "improve/smoothing_constraint.h"
#include "improve/smoothing_schedule.h"
#include "store/geometry_ops.h"
#include "store/nodes.h"

namespace {

constexpr int32_t MIN_SWEEPS = 2;
constexpr int32_t MAX_SWEEPS = 20;
// Meshes with this many nodes are smoothed on every worker.
constexpr int32_t PARALLEL_NODES = 20000;

// Moves one free node; keeps its step length in max_step if larger.
void move_node(Node& n, SmoothingGoal goal, double eps, double& max_step) {
    Step d = smoothing_step(n, goal, eps);
    double length = std::sqrt(d.dx * d.dx + d.dy * d.dy);
    if (length > max_step) max_step = length;
    n.x = n.x + d.dx;
    n.y = n.y + d.dy;
    if (settings.constrained_smoothing) apply_constraint(n);
}

// How far ahead of the sweep the records of a node's elements, and their
// corners, are asked for.
constexpr int32_t ELEMENTS_AHEAD = 16;
constexpr int32_t CORNERS_AHEAD = 8;

// Moves every free node once, in pool order; returns the largest step.
double sweep(SmoothingGoal goal, double eps) {
    double max_step = 0;
    const int32_t count = node_pool.count();
    for (int32_t i = 0; i < count; ++i) {
        if (i + ELEMENTS_AHEAD < count) prefetch_elements(node_pool.at(i + ELEMENTS_AHEAD));
        if (i + CORNERS_AHEAD < count) prefetch_corners(node_pool.at(i + CORNERS_AHEAD));
        Node& n = node_pool.at(i);
        if (n.flags & FIXED_FOR_SMOOTHING) continue;
        move_node(n, goal, eps, max_step);
    }
    return max_step;
}

// The same sweep by the schedule's tasks on every worker. The largest step
// does not depend on the order in which steps are seen.
double sweep_by_schedule(const SmoothingSchedule& schedule, SmoothingGoal goal, double eps) {
    std::vector<double> max_steps(worker_count(), 0.0);
    run_smoothing_schedule(schedule, [&](int32_t first, int32_t last, int w) {
        double max_step = max_steps[w];
        node_pool.for_each_in(first, last, [&](Node& n) {
            if (!(n.flags & FIXED_FOR_SMOOTHING)) move_node(n, goal, eps, max_step);
        });
        max_steps[w] = max_step;
    });
    double max_step = 0;
    for (double m : max_steps)
        if (m > max_step) max_step = m;
    return max_step;
}

}  // namespace

int32_t smooth_mesh(SmoothingGoal goal) {
    double eps = min_element_diagonal() * EPS;
    if (settings.constrained_smoothing) save_constrained_positions();
    const bool shared = worker_count() > 1 && node_pool.count() >= PARALLEL_NODES;
    const SmoothingSchedule schedule = shared ? make_smoothing_schedule() : SmoothingSchedule{};
    int32_t sweeps = 0;
    double max_step = 0;
    while (sweeps < MIN_SWEEPS || (sweeps < MAX_SWEEPS && max_step > eps)) {
        sweeps += 1;
        max_step = shared ? sweep_by_schedule(schedule, goal, eps) : sweep(goal, eps);
    }
    return sweeps;
}

void smooth_standard() { smooth_mesh(SmoothingGoal::mean_height); }
void smooth_modified() { smooth_mesh(SmoothingGoal::right_corner); }
