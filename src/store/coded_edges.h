// The mesh edges on coded contour sides, taken from the sides as drawn.
#pragma once
#include <cstdint>
#include <vector>

struct Node;

// One mesh edge on a contour side with a code; interface: the side is
// shared by two domains (the edge lies between their elements).
struct CodedEdge {
    uint32_t code;
    const Node* a;
    const Node* b;
    bool interface;
};

// Keeps the nodes every coded side of the side list was given, in its own
// domain's loop order, with the side's code: an unshared side's code, and
// for a shared side the code of the copy drawn first (in the domain read
// first), or the other copy's when that is 0. Called once the boundary
// nodes are placed.
void record_side_rows();

// The mesh edges between consecutive nodes of the coded sides' rows (each
// node standing for its stitching survivor), by ascending code; within a
// code the unshared sides in the order the contour dump walks them (runs
// along the stitched boundary, each from the first of its sides in the side
// list), then the shared ones in side list order. A pair no live element has
// as an edge (a node removed since) is left out.
std::vector<CodedEdge> coded_edges();

void reset_side_rows();
