#pragma once
#include <cstdint>

#include "store/geometry_ops.h"

// Places |count| - 1 nodes between s.a and s.b, graded geometrically between
// their sizes, links them into the loop and recomputes the ends' angle and
// area_term. Returns |count|.
int subdivide_line(Segment& s, double ideal, int count, uint32_t flags);
// The same along a circular arc filled by arc_geometry.
void subdivide_arc(Arc& a, double ideal, int count, uint32_t flags);
