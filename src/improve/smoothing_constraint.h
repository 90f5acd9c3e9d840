// Constrained smoothing of layer nodes (CSmooth).
#pragma once
#include "store/records.h"

// Pulls the new position at of a NODE_CONSTRAINED node n, when its squared
// distance s from saved, where the node started, exceeds
// R2 = constraint_factor * size, back along the same ray, to R2 / s of that
// distance.
void apply_constraint(const Node& n, const Point& saved, Point& at);
