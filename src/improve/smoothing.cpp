#include "improve/smoothing.h"

#include <cmath>

#include "improve/smoothing_constraint.h"
#include "io/settings.h"
#include "store/geometry_ops.h"
#include "store/nodes.h"

namespace {

constexpr int32_t MIN_SWEEPS = 2;
constexpr int32_t MAX_SWEEPS = 20;

// Moves every free node once, in pool order; returns the largest step.
double sweep(SmoothingGoal goal, double eps) {
    double max_step = 0;
    node_pool.for_each([&](Node& n) {
        if (n.flags & FIXED_FOR_SMOOTHING) return;
        Step d = smoothing_step(n, goal, eps);
        double length = std::sqrt(d.dx * d.dx + d.dy * d.dy);
        if (length > max_step) max_step = length;
        n.x = n.x + d.dx;
        n.y = n.y + d.dy;
        if (settings.constrained_smoothing) apply_constraint(n);
    });
    return max_step;
}

}  // namespace

int32_t smooth_mesh(SmoothingGoal goal) {
    double eps = min_element_diagonal() * EPS;
    if (settings.constrained_smoothing) save_constrained_positions();
    int32_t sweeps = 0;
    double max_step = 0;
    while (sweeps < MIN_SWEEPS || (sweeps < MAX_SWEEPS && max_step > eps)) {
        sweeps += 1;
        max_step = sweep(goal, eps);
    }
    return sweeps;
}

void smooth_standard() { smooth_mesh(SmoothingGoal::mean_height); }
void smooth_modified() { smooth_mesh(SmoothingGoal::right_corner); }
