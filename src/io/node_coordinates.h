// The three coordinates the output files give a node.
#pragma once
#include "store/blocks.h"

// The three coordinates the output files give a node: those of its domain's
// output_coordinates operation, or the default ones for a node without one.
inline void node_output_coordinates(const Node& n, double out[3]) {
    (n.domain ? n.domain->ops.output_coordinates : default_output_coordinates)(n, out);
}

// The size a node got, in the input's units: with a submesh, the size field
// where the node ended up (smoothing moves nodes after their size was set).
double node_output_size(const Node& n);

// Ends the run with an internal error, before any output file is written,
// when some live node's output coordinates are not all finite numbers: a
// file must never hand a solver "nan" or "inf".
void require_finite_output_coordinates();
