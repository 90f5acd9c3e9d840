/*
 * Fetches a node's output coordinates through its domain's operation, or the default without a
 * domain.
 */
#include "io/node_coordinates.h"

#include "store/blocks.h"

void node_output_coordinates(const Node& n, double out[3]) {
    if (n.domain)
        n.domain->ops.output_coordinates(n, out);
    else
        default_output_coordinates(n, out);
}
