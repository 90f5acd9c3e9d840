#pragma once
#include "store/records.h"

// What every element around a node asks of it.
enum class SmoothingGoal {
    mean_height,   // the mean height of all elements around the node
    right_corner,  // half the element's opposite diagonal: a right isosceles corner
};

struct Step {
    double dx;
    double dy;
};

// The displacement of p that solves its weighted least-squares problem over
// its live elements, at p's current position; areas below eps count as eps.
// Zero for a node without elements, and where the system has no finite
// solution (degenerate elements). Reads only.
Step smoothing_step(const Node& p, SmoothingGoal goal, double eps);
