// Arcs whose one element would lie on another side's chord.
#pragma once
#include <vector>

#include "store/records.h"

// Where two sides join the same two points (a loop of two vertices, a hole
// of two arcs, two domains' different arcs between shared vertices) and each
// got one element, both would become the same chord and the region between
// them would vanish. Each arc among them is given three elements instead,
// fixed (a negative count) so that a submesh placement keeps it; the count
// at each end point changes by two, so every loop's total stays even.
void part_coincident_chords(const std::vector<ContourSide*>& list);
