// New boundary nodes along a segment or an arc, linked into the loop.
#pragma once
#include <cstdint>

#include "store/geometry_ops.h"

// A new node at distance d from s.a along the segment (current point_on_line),
// linked into the loop right after P, with the given flags and P's domain.
// Other fields are the caller's. Pool exhaustion: message 3.
Node* insert_line_node(const Segment& s, double d, Node& P, uint32_t flags);

// The same on an arc filled by arc_geometry, at signed arc length t from a
// (current point_on_arc; positive t runs counter-clockwise).
Node* insert_arc_node(const Arc& a, double t, Node& P, uint32_t flags);
