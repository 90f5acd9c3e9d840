#pragma once
#include <string>
#include <vector>

#include "store/blocks.h"

// A domain with the default geometry operations, made current.
Domain& new_test_domain();

// A counter-clockwise polygon loop on d: counts[i] equal edges on the side
// from vertices[i] to vertices[i + 1]; contour nodes of the given size with
// degree 2, angle, area term and weight. d.first is the first vertex.
std::vector<Node*> polygon_loop(Domain& d, const std::vector<Point>& vertices,
                                const std::vector<int>& counts, double size);

// A star-shaped polygon from a seed: tips and inner corners alternating,
// sides split into edges of about h, an even total.
std::vector<Node*> random_star(Domain& d, unsigned seed);

// The nodes of the loop through first, in next order.
std::vector<Node*> loop_of(Node* first);

// Twice the signed area of an element (positive: counter-clockwise).
double element_area2(const Element& e);

// Faults of the mesh store, empty when none: a live element with a deleted
// or repeated corner or missing from a corner's list, a list entry that is
// deleted or does not have the node as a corner, a live node with elements
// whose degree differs from its number of distinct mesh edges, a loop link
// that does not return.
std::string store_faults(const std::vector<Node*>& loop);
