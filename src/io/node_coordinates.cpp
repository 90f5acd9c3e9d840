// The coordinates and sizes the output files give the nodes, and their check.
#include "io/node_coordinates.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/run_shape.h"
#include "base/workers.h"
#include "size/barycentric.h"
#include "size/point_location.h"
#include "store/geometry_ops.h"
#include "store/nodes.h"
#include "store/pool_stripes.h"
#include "store/submesh.h"
#include "store/unit_scale.h"

double node_output_size(const Node& n) {
    if (!submesh_loaded() || submesh.triangle_count == 0) return length_out(n.size);
    Node at = n;
    at.triangle = locate_in_submesh(at, n.triangle ? n.triangle : &submesh.triangles[0]);
    interpolate_size(at);
    return length_out(at.size);
}

bool default_output_everywhere() {
    return (run_shape.replaced_operations & operation_bit(offsetof(GeometryOps, output_coordinates))) == 0;
}

// Each stripe finds its first node at fault; the first of them is the first
// in pool order.
void require_finite_output_coordinates() {
    const bool shared = worth_sharing(node_pool) && default_output_everywhere();
    std::vector<const Node*> bad(static_cast<size_t>(shared ? worker_count() : 1), nullptr);
    for_each_stripe(node_pool, shared, [&](int w, int32_t first, int32_t last) {
        const Node*& mine = bad[static_cast<size_t>(w)];
        node_pool.for_each_in(first, last, [&](const Node& n) {
            if (mine || (n.flags & NODE_DELETED)) return;
            double c[3];
            node_output_coordinates(n, c);
            if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) mine = &n;
        });
    });
    for (const Node* n : bad)
        if (n)
            report_internal_error("node " + std::to_string(n->number) +
                                  " has a coordinate that is not a finite number");
}
