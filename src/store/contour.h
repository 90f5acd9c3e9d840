// Side discretization and the sorted side list.
#pragma once
#include <vector>

#include "store/records.h"

// Gives every contour side its length, ideal count and element count so that
// every loop has an even total, folds sides shared by two domains into one
// record (through stage_slots.sides_equal), and places the boundary nodes of
// every side, both copies of a shared side, through each domain's
// subdivision operations, and records the coded sides' rows
// (store/coded_edges.h). Errors: 1 (no memory), 6 (no even assignment),
// and those of the placement operations.
void discretize_sides();

// Default side-equality test: same kind, ends coinciding crosswise through
// the current points_coincide, and for arcs opposite radii.
bool sides_equal_default(const ContourSide& s, const ContourSide& t);
// The test installed by FixContours: sides never equal.
bool sides_never_equal(const ContourSide& s, const ContourSide& t);

// The side list, sorted by length, shared sides folded; made by
// discretize_sides and walked by stitching and the contour dump. Its size is
// the number of sides.
std::vector<ContourSide*>& side_list();

void reset_contour();
