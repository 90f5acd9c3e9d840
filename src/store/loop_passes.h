// Loops passing through one point, and whether two of them cross there.
#pragma once
#include <cstdint>
#include <vector>

#include "store/drawn_loops.h"

// A loop passing through `at`: at one of its vertices, or inside one of its
// sides. back and ahead: the directions in which its boundary leaves the
// point, backwards and forwards along the loop.
struct LoopPass {
    Point at;
    Point back;
    Point ahead;
    SidePlace side;  // the side that leaves the point (or holds it)
};

// Among passes of different domains at one point (within tol), the first
// pair whose directions interleave around it: each loop has the other's
// boundary on both of its sides there, so the two loops cross. Directions
// that coincide (shared sides) do not interleave. Returns the two passes'
// places, the first of table order first, or false.
bool crossing_passes(const std::vector<LoopPass>& passes, double tol, SidePlace& first, SidePlace& second,
                     Point& at);
