#pragma once
#include <cstdint>

#include "store/geometry_ops.h"

// Places the nodes of an arc filled by arc_geometry by walking it through
// the submesh: the arc is cut where it crosses triangle edges, the ideal
// count m is summed over the pieces and the nearest count of n's parity to m
// is distributed over them. Inserts the nodes between a.a and a.b (each
// located in the submesh; null triangle beyond the submesh boundary), sets
// their angle, NODE_REFLEX and weight from the finished chain and recomputes
// the ends' area_term and angle. The ideal count argument is not used.
void subdivide_arc_by_submesh(Arc& a, double ideal, int n, uint32_t flags);
