// Constrained smoothing of layer nodes (CSmooth).
#pragma once
#include "store/records.h"

// Copies x, y to saved_x, saved_y on every movable NODE_CONSTRAINED node.
void save_constrained_positions();

// Pulls a NODE_CONSTRAINED node whose squared distance s from its saved
// position exceeds R2 = constraint_factor * size back along the same ray, to
// R2 / s of that distance. Changes x, y only.
void apply_constraint(Node& n);
