// The smoothing stages: sweeps of least-squares steps until they settle.
#include "improve/smoothing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "base/settings.h"
#include "base/workers.h"
#include "improve/smoothing_constraint.h"
#include "improve/smoothing_rounds.h"
#include "store/geometry_ops.h"
#include "store/nodes.h"

namespace {

constexpr int32_t MIN_SWEEPS = 2;
constexpr int32_t MAX_SWEEPS = 20;
// Meshes with this many nodes are smoothed in rounds on every worker, when
// there are enough workers: moving the nodes round by round reaches across
// the whole pool at every round and costs about twice the sweep in pool
// order on one thread.
constexpr int32_t PARALLEL_NODES = 20000;
constexpr int PARALLEL_WORKERS = 4;
constexpr int32_t NODES_PER_RUN = 16;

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

// The same sweep, round by round; the workers take the nodes of a round in
// short runs, so that a worker the machine holds up delays little. The
// largest step does not depend on the order in which steps are seen.
double sweep_in_rounds(const SmoothingRounds& rounds, SmoothingGoal goal, double eps) {
    const int workers = worker_count();
    const size_t round_count = rounds.start.size() - 1;
    std::vector<std::atomic<int32_t>> next(round_count);
    for (size_t r = 0; r < round_count; ++r) next[r].store(rounds.start[r], std::memory_order_relaxed);
    std::vector<double> max_steps(workers, 0.0);
    SpinBarrier round_done(workers);
    run_on_workers([&](int w) {
        double max_step = 0;
        for (size_t r = 0; r < round_count; ++r) {
            const int32_t end = rounds.start[r + 1];
            for (int32_t i; (i = next[r].fetch_add(NODES_PER_RUN, std::memory_order_relaxed)) < end;)
                for (const int32_t last = std::min(end, i + NODES_PER_RUN); i < last; ++i)
                    move_node(node_pool.at(rounds.nodes[i]), goal, eps, max_step);
            round_done.arrive_and_wait();
        }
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
    const bool in_rounds =
        worker_count() >= PARALLEL_WORKERS && node_pool.count() >= PARALLEL_NODES;
    const SmoothingRounds rounds = in_rounds ? make_smoothing_rounds() : SmoothingRounds{};
    int32_t sweeps = 0;
    double max_step = 0;
    while (sweeps < MIN_SWEEPS || (sweeps < MAX_SWEEPS && max_step > eps)) {
        sweeps += 1;
        max_step = in_rounds ? sweep_in_rounds(rounds, goal, eps) : sweep(goal, eps);
    }
    return sweeps;
}

void smooth_standard() { smooth_mesh(SmoothingGoal::mean_height); }
void smooth_modified() { smooth_mesh(SmoothingGoal::right_corner); }
