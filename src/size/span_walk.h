// Tracing a span through the submesh by the sides of its vertices.
#pragma once
#include <vector>

#include "store/records.h"

// Traces the segment a -> b through the submesh by the sides of the submesh
// vertices alone, for the spans the crossing-point trace cannot follow (it
// meets a vertex or runs along an edge and cannot go on).
//
// Every vertex is taken as left of the span when it lies strictly to the
// left of the line a -> b, otherwise as right: the span passes just left of
// every vertex on it, so it runs through a vertex into the triangle on its
// left and along an edge through the triangle on the edge's left, which
// along a loop side is the domain's side. An edge is crossed when its ends
// lie on different sides; a triangle so crossed has exactly two such edges,
// and the walk leaves each triangle across the one it did not enter by.
// Every triangle is thus entered once at most: the walk takes at most as
// many steps as there are triangles, and ends in the first triangle that
// holds b.
//
// Appends to trace (which holds a's point) one point per crossing, with its
// size and the triangle entered there; a crossing that is no farther along
// the span than the last point only moves that point on into the triangle
// entered. Message 19 where the span leaves the submesh (a crossed edge
// without a neighbour), where no triangle at a lets the span in, or where the
// walk would take more steps than there are triangles.
void walk_span_by_sides(const Node& a, const Node& b, std::vector<Node>& trace);
