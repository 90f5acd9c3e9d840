// The shortest element diagonal of the mesh.
#include <cmath>
#include <vector>

#include "improve/smoothing.h"
#include "base/workers.h"
#include "store/elems.h"
#include "store/pool_stripes.h"

namespace {

double distance(const Node& a, const Node& b) {
    double dx = a.x - b.x;
    double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// The minimum does not depend on the order of the elements, so each worker
// takes the shortest of its stripe.
double min_element_diagonal() {
    const bool shared = worth_sharing(element_pool);
    std::vector<double> shortest(static_cast<size_t>(shared ? worker_count() : 1), 1000000000.0);
    for_each_stripe(element_pool, shared, [&](int w, int32_t first, int32_t last) {
        double mine = shortest[static_cast<size_t>(w)];
        element_pool.for_each_in(first, last, [&](const Element& e) {
            if (e.flags & ELEM_DELETED) return;
            double d13 = distance(*e.nodes[0], *e.nodes[2]);
            if (d13 < mine) mine = d13;
            double d24 = distance(*e.nodes[1], *e.nodes[3]);
            if (d24 < mine) mine = d24;
        });
        shortest[static_cast<size_t>(w)] = mine;
    });
    double shortest_of_all = shortest[0];
    for (double d : shortest)
        if (d < shortest_of_all) shortest_of_all = d;
    return shortest_of_all;
}
