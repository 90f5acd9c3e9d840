// A node's place in the loop being meshed: what a split changes at its ends
// and puts back.
#pragma once
#include <bit>
#include <cstdint>

#include "store/records.h"

// The fields of a split line's node that meshing the split loop's parts
// changes and that the split puts back at its ends once both parts are
// meshed: the node's links, its interior angle and its area term. The rest
// is not put back: the parts add edges and elements (degree, element list,
// and the split weight that follows them), and flags stay as the parts
// leave them, but for the ends' reflex bits, which the reflex mesher marks
// again from the angles put back.
struct NodePlace {
    Node* prev;
    Node* next;
    double angle;
    double area_term;
};

// A new Node field that meshing changes at a split line's nodes is either
// put back by the split (a field of NodePlace) or kept as the parts leave it
// (and then handed over from a fork's stand-ins with the degree and list):
// decide which, then set the size here.
static_assert(sizeof(Node) == 160, "a new Node field: see NodePlace");

inline NodePlace place_of(const Node& n) { return {n.prev, n.next, n.angle, n.area_term}; }

inline void put_place(Node& n, const NodePlace& p) {
    n.prev = p.prev;
    n.next = p.next;
    n.angle = p.angle;
    n.area_term = p.area_term;
}

// Bit for bit, so that a fork's check passes only where meshing in turn
// would have found the very same place.
inline bool same_place(const NodePlace& p, const NodePlace& q) {
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    return p.prev == q.prev && p.next == q.next && bits(p.angle) == bits(q.angle) &&
           bits(p.area_term) == bits(q.area_term);
}
