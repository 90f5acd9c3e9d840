// The shortest element diagonal of the mesh.
#include <cmath>

#include "improve/smoothing.h"
#include "store/elems.h"

namespace {

double distance(const Node& a, const Node& b) {
    double dx = a.x - b.x;
    double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// Measures both diagonals of each live element, corners 0 to 2 and 1 to 3; smooth_mesh scales the
// result by EPS into the step length at which its sweeps may stop.
double min_element_diagonal() {
    double shortest = 1000000000.0;
    for_each_live_element([&](const Element& e) {
        double d13 = distance(*e.nodes[0], *e.nodes[2]);
        if (d13 < shortest) shortest = d13;
        double d24 = distance(*e.nodes[1], *e.nodes[3]);
        if (d24 < shortest) shortest = d24;
    });
    return shortest;
}
