// Arcs close to their chord, measured from it.
#pragma once
#include "store/geometry_ops.h"

// An arc whose ends subtend less than this angle about its centre (in
// radians) is nearly straight: its length, the polar angles of its ends,
// its nodes' positions and their interior angles come from the chord and
// the radius, 2*asin(c/(2|r|)), instead of the damped arc cosine, which
// knows no angle below about 0.0014 and so makes such arcs far too long.
inline constexpr double NEARLY_STRAIGHT_ANGLE = 0.0625;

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

// A nearly straight arc seen from its chord: positions along the chord
// from a and out of it towards the arc's bulge, so that a radius far larger
// than the chord loses no precision to the distant centre.
class ChordFrame {
public:
    explicit ChordFrame(const Arc& arc);
    // The point at arc length d from a (d >= 0).
    Point at(double d) const;
    // The arc length from a to the point x of the circle, measured on the
    // half of the circle that holds the arc; infinity on the other half.
    double along_arc(const Point& x) const;
    // Where the circle meets the line through v and w: up to two points,
    // written to out; returns how many.
    int line_crossings(const Point& v, const Point& w, Point out[2]) const;

private:
    Point a_;
    double c_;           // chord length
    double ux_, uy_;     // along the chord
    double nx_, ny_;     // out of the chord, towards the bulge
    double rho_;         // |radius|
    double theta_;       // subtended angle
    double h_;           // distance from the centre to the chord
};

// The point at signed arc length t from a along a nearly straight arc.
void point_on_nearly_straight_arc(const Arc& arc, double t, Point& out);

// The interior angle at node m of a loop running along a nearly straight
// arc of the given radius from m.prev through m to m.next: pi less (for a
// positive radius) or more (negative) half the angles the two chords
// subtend.
double nearly_straight_node_angle(const Node& m, double radius);
