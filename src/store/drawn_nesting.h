// The drawn loops as closed curves: their areas and boxes, and which loop
// lies strictly inside which.
#pragma once
#include <vector>

#include "store/blocks.h"
#include "store/loop_shape.h"

enum class Role { Free, Hole, Inclusion };

struct DrawnLoop {
    std::vector<LoopEdge> edges;
    double area;
    double xmin, xmax, ymin, ymax;  // of the vertices
    double reach;                   // how far arcs may bulge past them
    Role role;
    int owner;  // the domain whose region holds the loop, or -1
};

// The domain's loop as it runs in the table, of role Free.
DrawnLoop drawn_loop(const Domain& d);

// Far below any side's length, far above rounding, for the loops' extent.
double nesting_tolerance(const std::vector<DrawnLoop>& loops);

// Whether loop a lies strictly inside loop b, touching it nowhere.
bool strictly_inside(const DrawnLoop& a, const DrawnLoop& b, double tolerance);

// A loop strictly inside a domain's loop belongs to the innermost such
// domain (not a hole): a clockwise one is a hole, a counter-clockwise one an
// inclusion. Loops inside a hole lie in no domain and stay Free.
void assign_roles(std::vector<DrawnLoop>& loops, double tolerance);
