#pragma once
#include "store/records.h"

// The smallest sine of the four corner angles of the quadrilateral with
// these corners in counter-clockwise order: 1 for a rectangle, 0 for a flat
// corner, negative for a folded one, and -1 when a side has zero length or a
// coordinate is not finite.
double quad_quality(const Node* const corners[4]);

// quad_quality of the element's corners.
double element_quality(const Element& e);

// The worst element_quality over the live elements that have n as a corner;
// 1 when there is none.
double star_quality(const Node& n);
