// The element limit and the lower bound on the element count checked against it.
#pragma once
#include <cstdint>

// The most elements a run may be expected to make before meshing starts
// (kirom-batch --max-elements); 5·10^7 by default.
extern uint64_t max_elements;

// A lower bound on the number of elements the domains' mesh will have,
// once the sides are measured: from their lengths and ideal counts and the
// largest size anywhere (vertex or submesh node). Per domain it takes the
// larger of two bounds:
// - a quadrilateral mesh of a loop of B boundary edges has at least
//   B/2 − 1 elements, with B ≥ Σ max(1, c − 1.5) over its sides, c the
//   side's ideal count (without a submesh) or length / largest size (with
//   one: the submesh chooses the counts);
// - its area, less what its arcs may take away, over 8 times the square of
//   the largest size: the pieces of sides and split lines are at most
//   twice the largest size long, so that no element the split lines make
//   covers more than 4 times its square, and the clean-up merges at most
//   pairs of them.
// Infinite or not a number when the geometry is.
double estimate_element_count();

// Reports message 3, with a line giving the estimate and the option, when
// the estimate is beyond max_elements or not a number; or, with a line
// naming the size and the domain, when a domain's smallest vertex size is
// more than max_elements times below its largest (or below its extent,
// where that is smaller), or a submesh node within the domains' bounding
// box has a size more than max_elements times below the box's diagonal:
// the meshing's tolerances are absolute, and sizes that far apart are not
// meshed.
void check_element_estimate();

void reset_element_limit();
