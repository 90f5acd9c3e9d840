// The Skyline stage: element numbering in recursive quadrant order.
#pragma once
#include <cstdint>

// Numbers live elements in recursive quadrant order of their centroids
// within the bounding box of the live nodes, then the live nodes by their
// first element; sets both live counts.
void renumber_skyline();

// Gives the elements whose pool indices are list[0 .. count - 1] the numbers
// next, next + 1, ... in quadrant order within the box: lower-left,
// upper-left, lower-right, upper-right, recursively; a centroid on a split
// line goes right or up. Elements whose centroids can no longer be told
// apart are numbered in list order. Reorders list; advances next.
void number_by_quadrants(int32_t* list, int32_t count, double xmin, double xmax, double ymin,
                         double ymax, int32_t& next);
