// The visibility test of split lines in loops with reflex nodes.
#pragma once

struct Node;

// True when the segment a-b is unusable as a split line of the loop holding
// both: a reflex node of the loop (other than a and b) lies closer to the
// line through a and b than clearance times its size (half by default), or
// a side not touching a or b crosses or touches the segment. Reads only.
bool split_line_blocked(const Node& a, const Node& b, double clearance = 0.5);
// The same, testing first the side that starts at side_hint (null, or a node
// of the same loop), and keeping there the side that blocks, when one does:
// the segments of one search are often blocked by the same side.
bool split_line_blocked(const Node& a, const Node& b, double clearance, const Node*& side_hint);
