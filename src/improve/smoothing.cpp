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
#include "store/pool_stripes.h"

namespace {

constexpr int32_t MIN_SWEEPS = 2;
constexpr int32_t MAX_SWEEPS = 20;
// Moves free node i of the net; keeps the square of its step length in
// max_step2 if larger. (The root of the largest square is the largest root:
// one root per sweep is taken, not one per node.)
void move_node(SmoothingNet& net, int32_t i, SmoothingGoal goal, double eps, double& max_step2) {
    Step d = smoothing_step(net, i, goal, eps);
    double length2 = d.dx * d.dx + d.dy * d.dy;
    if (length2 > max_step2) max_step2 = length2;
    Point& p = net.positions[i];
    p.x = p.x + d.dx;
    p.y = p.y + d.dy;
    if (settings.constrained_smoothing) apply_constraint(node_pool.at(i), net.saved[i], p);
}

// How far ahead of the sweep the positions of a node's corners are asked for.
constexpr int32_t POSITIONS_AHEAD = 8;

// Cache hints for the positions node i's step will read.
void prefetch_corners(const SmoothingNet& net, int32_t i) {
    for (int32_t k = net.first[i]; k < net.first[i + 1]; ++k) {
        const CornerPair& c = net.pairs[k];
        __builtin_prefetch(&net.positions[i + c.before]);
        __builtin_prefetch(&net.positions[i + c.after]);
    }
}

// Moves the free nodes of pool indices first .. last - 1 once, in order.
void move_nodes(SmoothingNet& net, int32_t first, int32_t last, SmoothingGoal goal, double eps,
                double& max_step2) {
    for (int32_t i = first; i < last; ++i) {
        if (i + POSITIONS_AHEAD < last) prefetch_corners(net, i + POSITIONS_AHEAD);
        if (net.movable[i]) move_node(net, i, goal, eps, max_step2);
    }
}

// The same sweep by the schedule's tasks on every worker; returns the
// square of the largest step, which does not depend on the order in which
// steps are seen.
double sweep_by_schedule(SmoothingNet& net, const SmoothingSchedule& schedule, SmoothingGoal goal,
                         double eps) {
    std::vector<double> max_steps2(worker_count(), 0.0);
    run_smoothing_schedule(schedule, [&](int32_t first, int32_t last, int w) {
        double max_step2 = max_steps2[w];
        move_nodes(net, first, last, goal, eps, max_step2);
        max_steps2[w] = max_step2;
    });
    double max_step2 = 0;
    for (double m : max_steps2)
        if (m > max_step2) max_step2 = m;
    return max_step2;
}

}  // namespace

int32_t smooth_mesh(SmoothingGoal goal) {
    double eps = min_element_diagonal() * EPS;
    const bool shared = worker_count() > 1 && worth_sharing(node_pool);
    const SmoothingSchedule schedule = shared ? make_smoothing_schedule() : SmoothingSchedule{};
    const bool side_by_side = shared && moves_side_by_side(schedule);
    SmoothingNet net = make_smoothing_net(shared);
    int32_t sweeps = 0;
    double max_step = 0;
    while (sweeps < MIN_SWEEPS || (sweeps < MAX_SWEEPS && max_step > eps)) {
        sweeps += 1;
        double max_step2 = 0;
        if (side_by_side)
            max_step2 = sweep_by_schedule(net, schedule, goal, eps);
        else
            move_nodes(net, 0, node_pool.count(), goal, eps, max_step2);
        max_step = std::sqrt(max_step2);
    }
    store_positions(net);
    return sweeps;
}

void smooth_standard() { smooth_mesh(SmoothingGoal::mean_height); }
void smooth_modified() { smooth_mesh(SmoothingGoal::right_corner); }
