// One node's smoothing step from the elements around it.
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

// Calls visit(a, b) for every live element around p, in list order, with a
// and b the corners before and after p: the nodes whose positions p's step
// reads besides its own.
template <typename F>
void for_each_opposite_diagonal(const Node& p, F&& visit) {
    for (int32_t i = 0; i < p.element_count; ++i) {
        const Element& e = *p.elements[i];
        if (e.flags & ELEM_DELETED) continue;
        int32_t k = corner_position(e, &p);
        if (k < 0) continue;
        visit(*e.nodes[(k + 3) % 4], *e.nodes[(k + 1) % 4]);
    }
}

// Cache hints for a step to come: the records of p's elements, then, once
// those have arrived, the corners they name. Reads only what is resident.
inline void prefetch_elements(const Node& p) {
    for (int32_t i = 0; i < p.element_count; ++i) __builtin_prefetch(p.elements[i]);
}
inline void prefetch_corners(const Node& p) {
    for (int32_t i = 0; i < p.element_count; ++i)
        for (const Node* c : p.elements[i]->nodes) __builtin_prefetch(c);
}
