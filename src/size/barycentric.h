// Barycentric coordinates in a submesh triangle and the size they give.
#pragma once
#include "store/submesh.h"

// P.x*Q.y - P.y*Q.x + Q.x*R.y - Q.y*R.x + R.x*P.y - R.y*P.x: positive when
// P, Q, R run counter-clockwise.
double twice_signed_area(const Point& p, const Point& q, const Point& r);

// The weights of t's three corners at p (they sum to 1 up to rounding,
// whichever the orientation of t); written to lambda.
void barycentric(const Point& p, const SubmeshTriangle& t, double lambda[3]);

// Sets n.size from the corner sizes of n.triangle, interpolated linearly at
// n's position; leaves it alone when n.triangle is null.
void interpolate_size(Node& n);
