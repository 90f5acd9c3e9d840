// One node's smoothing step from the elements around it.
#pragma once
#include "improve/smoothing_net.h"

// What every element around a node asks of it.
enum class SmoothingGoal {
    mean_height,   // the mean height of all elements around the node
    right_corner,  // half the element's opposite diagonal: a right isosceles corner
};

struct Step {
    double dx;
    double dy;
};

// The displacement of net node i that solves its weighted least-squares
// problem over its corner pairs, at the current positions; areas below eps
// count as eps. Zero for a node without pairs, and where the system has no
// finite solution (degenerate elements). Reads only.
Step smoothing_step(const SmoothingNet& net, int32_t i, SmoothingGoal goal, double eps);
