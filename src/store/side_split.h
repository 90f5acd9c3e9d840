// Splitting drawn sides at the vertices of other domains that meet them.
#pragma once
#include <vector>

#include "store/drawn_loops.h"

// Splits every side of the list (ordered as examine_drawn_loops gives it)
// at its points: a new vertex node at each point, with the size of the
// vertex that meets the side there (a vertex two domains share has one
// size) and the side's code, and a new side from it on of the side's kind
// and radius (both parts of an arc lie on its circle).
// Updates the domains' side tables, vertex counts and loop links.
void split_drawn_sides(const std::vector<SideSplit>& splits);
