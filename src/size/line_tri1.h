// Subdividing a straight span by the submesh's sizes.
#pragma once
#include <cstdint>
#include <vector>

#include "store/geometry_ops.h"
#include "store/submesh.h"

// Places the nodes of a straight span by tracing it through the submesh:
// the span is cut at every triangle edge it crosses, the ideal count m is
// summed over the pieces, and count = -n when n < 0, else the nearest count
// of n's parity to m. Inserts count - 1 nodes between s.a and s.b (each
// located in the submesh), recomputes the ends' area_term and angle and
// returns count. The ideal count argument is not used. A segment that leaves
// the submesh: message 19.
int subdivide_line_by_submesh(Segment& s, double ideal, int n, uint32_t flags);

// The trace of the segment a -> b through the submesh: a's position, the
// points where the segment crosses triangle edges, and b's position, with
// points closer than 2^-14 merged (a and b are always kept). Each point
// carries its size and the triangle of the piece that starts there. Where
// the crossing-point walk cannot go on (a missing triangle, no exit, or a
// walk that comes round to where it was), the segment is traced again by
// walk_span_by_sides; message 19 when that walk leaves the submesh.
std::vector<Node> trace_segment(const Node& a, const Node& b);

// True when all three barycentric coordinates of p in t lie in
// [-2^-28, 1 + 2^-28]; false for a null t.
bool point_in_triangle(const SubmeshTriangle* t, const Point& p);

// Where the ray from a along d leaves t. Returns edge 0, 1 or 2 at once for a
// crossing away from a into a neighbour; otherwise from the edges touched
// (crossed at a, or without a neighbour): one edge gives that edge, two give
// their common corner as -1 (corner 2), -2 (corner 0) or -3 (corner 1), none
// or three give -4. x holds the crossing point found last.
int exit_edge(const SubmeshTriangle& t, const Point& a, const Point& d, Point& x);
