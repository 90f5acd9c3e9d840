// Cutting a region with holes into simply connected parts by straight cuts.
#pragma once
#include <cstdint>
#include <vector>

#include "store/loop_shape.h"
#include "store/records.h"

// One corner of a region's loop and the side that starts there.
struct RegionCorner {
    Node* vertex;        // the drawn vertex whose place, size and flags it has
    bool own;            // the vertex is the region's own, not an inclusion's
    uint32_t code;       // of the side starting here
    bool arc;
    double radius;
    ContourSide* side;   // the drawn side starting here, or null
    bool interface;      // the side runs along an inclusion
    bool splittable;     // a straight drawn side no other domain shares
    bool cut;            // the side is a cut
};
using CornerLoop = std::vector<RegionCorner>;

// A counter-clockwise outer loop and clockwise holes strictly inside it,
// apart from each other.
struct Region {
    CornerLoop outer;
    std::vector<CornerLoop> holes;
};

// The loop's sides as plane geometry.
std::vector<LoopEdge> corner_edges(const CornerLoop& loop);

// Cuts the region into simply connected counter-clockwise parts: each hole
// in turn is joined to the loop around it by two straight cuts from two of
// its corners, clear of every side, splitting the part in two. A cut ends at
// a corner of that loop or at the foot of the perpendicular on a splittable
// side, which the foot splits into two sides of its code (a new vertex node,
// its size interpolated along the side). The two cuts chosen are the
// shortest in sum, each length divided by the sine of the least angle it
// makes with a side, weighted against parts of unequal area. Cut sides are
// straight with code 0. Returns false when some hole has no such pair.
bool cut_region(const Region& region, double tolerance, std::vector<CornerLoop>& parts);
