// Plane geometry of a drawn loop whose sides are straight or circular: its
// signed area, where a point lies against it, and what a straight cut meets.
#pragma once
#include <vector>

#include "store/point.h"

// One side of a loop: from a to b, straight or an arc of the given radius
// (the sign as a contour file gives it: positive bulges right of a to b).
struct LoopEdge {
    Point a;
    Point b;
    bool arc;
    double radius;
};

// The area enclosed by the loop, positive counter-clockwise;
// each arc adds or removes the circular segment between it and its chord.
double loop_signed_area(const std::vector<LoopEdge>& loop);

inline constexpr int LOOP_OUTSIDE = -1;
inline constexpr int LOOP_ON = 0;
inline constexpr int LOOP_INSIDE = 1;

// Where p lies against the loop: on it (closer than tolerance to a side),
// inside or outside. The loop may run either way.
int point_in_loop(const Point& p, const std::vector<LoopEdge>& loop, double tolerance);

// Whether the straight cut from p to q meets the side e anywhere but at a
// shared end point (p or q being an end of e); touching counts.
bool cut_meets_edge(const Point& p, const Point& q, const LoopEdge& e, double tolerance);

// The unit direction in which e leaves its end a (from_end false) or its end
// b (from_end true), along the side.
Point edge_direction_at(const LoopEdge& e, bool from_end);
