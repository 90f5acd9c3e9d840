// The examination of the vertex loops as drawn: faults, and the sides that
// a vertex of another domain meets inside.
#pragma once
#include <cstdint>
#include <vector>

#include "store/point.h"

// A side by place: domain index in the table (from 0) and side index
// (side i runs from vertex i to vertex i + 1).
struct SidePlace {
    uint32_t domain;
    uint32_t side;
};

enum class LoopFault {
    None,
    OneVertex,         // a loop of a single vertex
    TwoStraightSides,  // two vertices joined by two straight sides
    ZeroLength,        // a side whose ends are one point
    Crosses,           // two sides cross
    Touches,           // two sides touch where a loop may not touch
    RunsAlong,         // two sides of one loop run along each other
};

// The first fault found. For a pair of sides, side comes first in table order.
struct DrawnFault {
    LoopFault kind = LoopFault::None;
    SidePlace side{};
    SidePlace other{};
    Point at{};
};

// A vertex of domain `meeting` lies at `at` inside `side`.
struct SideSplit {
    SidePlace side;
    Point at;
    double size;       // the meeting vertex's
    uint32_t meeting;  // domain index in the table
};

struct DrawnLoops {
    DrawnFault fault;
    std::vector<SideSplit> splits;  // by side in table order, then along the side; none with a fault
};

// Reads the domain table's loops (arcs as arcs) and changes nothing. Every
// "same point" and "lies on" is within the larger extent of the vertices
// times 2^-28 (2^-28, the mesher's coincidence tolerance, for a unit
// extent), and points the mesher takes as one are one; an arc bulging less
// than the extent times 2^-20 is taken as its chord. Two
// sides of one loop may meet only where they follow each other; sides of
// two loops may share ends, run along each other or meet at an end of one
// of them (a split), but not cross or touch elsewhere. Sides are paired by
// a sweep over their bounding boxes along the axis where fewer overlap.
// Loops that pass through one point cross there when their directions
// interleave around it (store/loop_passes.h).
DrawnLoops examine_drawn_loops();

// The tolerances above for the loops now in the domain table: of "same
// point" and "lies on", and the bulge below which an arc is its chord.
struct DrawnTolerances {
    double point;
    double flat_below;
};
DrawnTolerances drawn_tolerances();
