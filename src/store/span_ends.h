// The ends of a subdivided span: links, angles and weights.
#pragma once
#include "store/geometry_ops.h"
#include "store/records.h"

// Makes last -> b the final link of a span's chain (last is the span's
// start when no node was placed).
void close_span(Node& last, Node& b);

// Recomputes an end node's area_term and angle from its final neighbours
// and sets NODE_REFLEX when the angle exceeds pi + 2^-28 (never clears it).
void refresh_span_end(Node& n);

// Gives every node strictly between the span's ends (a placed arc chain)
// its angle from its final neighbours (on a nearly straight arc, from the
// chords), NODE_REFLEX above pi + 2^-28, and its weight.
void finish_arc_chain(const Arc& span);
