// SideCurve: a drawn side as a point set, and the tolerance-bounded tests of
// where two such sides meet.
#pragma once
#include <vector>

#include "store/point.h"

// A straight side, or a circular arc no longer than half its circle. An arc
// whose bulge is within flat_below of its chord is taken as its chord.
struct SideCurve {
    Point a;
    Point b;
    bool arc;
    Point mid;     // of the chord
    Point normal;  // unit, from the chord towards the centre (an arc's bulge is the other way)
    double h;      // distance from mid to the centre
    double radius;  // positive
    double half_chord_squared;
    double xmin, xmax, ymin, ymax;  // bounding box of the curve
};

// radius: 0 for a straight side, otherwise signed as in the contour file.
SideCurve side_curve(const Point& a, const Point& b, double radius, double flat_below);

// Points closer than tol (in both coordinates) are one point.
bool same_point(const Point& p, const Point& q, double tol);

// Whether p lies on the curve, within tol.
bool on_curve(const SideCurve& c, const Point& p, double tol);

// The point of c halfway between p and q, two points of c.
Point curve_midpoint(const SideCurve& c, const Point& p, const Point& q);

// Where p lies along c: 0 at a, 1 at b, by length.
double curve_fraction(const SideCurve& c, const Point& p);

// The direction in which c runs on at p, a point of it (not of unit length).
Point curve_tangent(const SideCurve& c, const Point& p);

// One place where two curves meet.
struct Meeting {
    Point at;
    bool tangent;  // they touch there without crossing
};

// Every point where u and v meet, an end of either (within tol) given as
// that end's point, other meetings as computed; no two closer than tol.
std::vector<Meeting> curve_meetings(const SideCurve& u, const SideCurve& v, double tol);
