// Subdividing an arc by the submesh's sizes.
#pragma once
#include <cstdint>
#include <functional>

#include "size/distribute_over_pieces.h"
#include "store/geometry_ops.h"

// Places the nodes of an arc filled by arc_geometry by walking it through
// the submesh: the arc is cut where it crosses triangle edges, the ideal
// count m is summed over the pieces and the nearest count of n's parity to m
// (exactly -n elements when n < 0) is distributed over them. Inserts the
// nodes between a.a and a.b (each located in the submesh; null triangle
// beyond the submesh boundary), sets their angle, NODE_REFLEX and weight
// from the finished chain and recomputes the ends' area_term and angle. The
// ideal count argument is not used.
void subdivide_arc_by_submesh(Arc& a, double ideal, int n, uint32_t flags);

using TakePiece = std::function<void(const Piece& piece)>;

// Walks an arc filled by arc_geometry through the submesh from the triangle
// of its start node, handing over its pieces in order: cut where the arc
// crosses triangle edges, with the sizes interpolated there, each lying in
// one triangle. The walk stops where no edge offers an exit, or at the
// submesh boundary; the rest of the arc is the last piece (its triangle
// null beyond the boundary).
void walk_arc(const Arc& span, const TakePiece& take);
