// The quality of a quadrilateral and of the elements round a node, for the mesh repair.
#pragma once
#include "store/records.h"

// How good the quadrilateral with these corners (counter-clockwise) is, for
// the mesh repair. When every corner turns counter-clockwise: the smallest
// sine of its four corner angles, in (0, 1], 1 for a rectangle, or the
// ratio of its shortest side to its longest where that is smaller and below
// DEGENERATE_SHAPE. Otherwise
// -1 plus the most negative cross product of the two sides at a corner over
// scale2 (a squared length of the neighbourhood), so that any unfolded
// element scores above any folded one and a less folded one above a more
// folded one. A coordinate that is not finite scores -infinity.
double quad_score(const Node* const corners[4], double scale2);

// The worst quad_score over the live elements that have n as a corner; 1
// when there is none.
double star_score(const Node& n, double scale2);
