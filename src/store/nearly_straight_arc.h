#pragma once
#include "store/geometry_ops.h"

// An arc whose ends subtend less than this angle about its centre (in
// radians) is nearly straight: its length, the polar angles of its ends,
// its nodes' positions and their interior angles come from the chord and
// the radius, 2*asin(c/(2|r|)), instead of the damped arc cosine, which
// knows no angle below about 0.0014 and so makes such arcs far too long.
inline constexpr double NEARLY_STRAIGHT_ANGLE = 0.25;

// The angle a chord of length c subtends on a circle of the given radius:
// 2*asin(c/(2|radius|)), pi when the chord is longer than the diameter.
double chord_angle(double c, double radius);

// Whether the arc from p to q of the given radius is nearly straight.
bool nearly_straight(const Point& p, const Point& q, double radius);
bool nearly_straight(const Arc& arc);

// For a nearly straight arc whose centre arc_geometry has set: start_angle
// the polar angle of a in [0, 2*pi), end_angle that plus the subtended
// angle in the arc's sense, arc_length |radius| times the subtended angle.
// Other arcs are left as they are.
void measure_nearly_straight(Arc& arc);

// The point at signed arc length t from a along a nearly straight arc,
// found along the chord and out from it towards the arc's bulge, so that a
// radius far larger than the chord loses no precision.
void point_on_nearly_straight_arc(const Arc& arc, double t, Point& out);

// The interior angle at node m of a loop running along a nearly straight
// arc of the given radius from m.prev through m to m.next: pi less (for a
// positive radius) or more (negative) half the angles the two chords
// subtend.
double nearly_straight_node_angle(const Node& m, double radius);
