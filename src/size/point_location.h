// Locating a point in the submesh by walking its triangles.
#pragma once
#include <cstdint>

#include "store/submesh.h"

// The submesh triangle containing p, searched from start (may be null) over
// the neighbour links; null when none is reachable. Takes a new visit stamp
// (clearing every stamp when the counter wraps). A triangle with all three
// barycentric coordinates of p negative ends the program with message 13.
SubmeshTriangle* locate_in_submesh(const Point& p, SubmeshTriangle* start);

// Depth-first search from t for the triangle containing p, entering each
// triangle at most once under stamp: across the edge opposite the first
// negative coordinate k (edge k + 1), then edges k + 2 and k (mod 3). Null
// when not found.
SubmeshTriangle* walk(const Point& p, SubmeshTriangle* t, uint32_t stamp);
