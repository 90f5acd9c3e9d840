// The three coordinates the output files give a node, and their check.
#include "io/node_coordinates.h"

#include <cmath>
#include <string>

#include "base/error.h"
#include "store/nodes.h"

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
