// The default subdivision of straight and arc sides, and the hand-over of a split chain.
#pragma once
#include <cstdint>

#include "store/geometry_ops.h"
#include "store/graded_step.h"
#include "store/node_insertion.h"

// Interior angle above which a node is reflex: pi + 2^-28.
inline constexpr double REFLEX_ANGLE = 3.1415926573150834;

// Places |count| - 1 nodes between s.a and s.b (count != 0), graded
// geometrically from a's size to b's, links them into the loop as
// a -> new nodes -> b, and recomputes the ends' area_term and angle (setting
// NODE_REFLEX on an end above pi, never clearing it). New nodes get the
// flags, angle pi, degree 2 and their split weight. Returns |count|.
int subdivide_line(Segment& s, double ideal, int count, uint32_t flags);

// The same along an arc filled by arc_geometry (|count| elements); the new
// nodes' angles, reflex bits and weights come from the finished chain.
void subdivide_arc(Arc& a, double ideal, int count, uint32_t flags);

// Hands the split-line chain U -> ... -> V over to the second sub-loop: it
// becomes V -> (inner nodes reversed) -> U with X before V and Y after U.
// Inner nodes lose NODE_OPEN, get angle 2*pi - angle (NODE_REFLEX set above
// pi), new area_term and weight; U's and V's area_term are recomputed, their
// angles left to the caller. X.next and Y.prev must already be V and U.
void reverse_split_chain(Node& U, Node& V, Node& X, Node& Y);
