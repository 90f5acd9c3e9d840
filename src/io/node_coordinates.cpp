// The coordinates and sizes the output files give the nodes, and their check.
#include "io/node_coordinates.h"

#include <cmath>
#include <string>

#include "base/error.h"
#include "size/barycentric.h"
#include "size/point_location.h"
#include "store/nodes.h"
#include "store/submesh.h"
#include "store/unit_scale.h"

double node_output_size(const Node& n) {
    if (!submesh_loaded() || submesh.triangle_count == 0) return length_out(n.size);
    Node at = n;
    at.triangle = locate_in_submesh(at, n.triangle ? n.triangle : &submesh.triangles[0]);
    interpolate_size(at);
    return length_out(at.size);
}

void require_finite_output_coordinates() {
    const Node* bad = nullptr;
    for_each_live_node([&](const Node& n) {
        if (bad) return;
        double c[3];
        node_output_coordinates(n, c);
        if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) bad = &n;
    });
    if (bad)
        report_internal_error("node " + std::to_string(bad->number) +
                              " has a coordinate that is not a finite number");
}
