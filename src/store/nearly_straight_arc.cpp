// Arcs close to their chord: length, angles and points from the chord.
#include "store/nearly_straight_arc.h"

#include <cmath>

namespace {

double distance(const Point& p, const Point& q) {
    double dx = q.x - p.x, dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The chord's direction; none (0, 0) for a chord of no length, whose
// points are all its start.
double along_chord(double delta, double c) { return c > 0 ? delta / c : 0; }

}  // namespace

double chord_angle(double c, double radius) {
    double half = c / (2 * std::fabs(radius));
    if (!(half < 1)) return PI;
    return 2 * std::asin(half);
}

bool nearly_straight(const Point& p, const Point& q, double radius) {
    return chord_angle(distance(p, q), radius) < NEARLY_STRAIGHT_ANGLE;
}

bool nearly_straight(const Arc& arc) { return nearly_straight(*arc.a, *arc.b, arc.radius); }

void measure_nearly_straight(Arc& arc) {
    if (arc.arc_length == 0 || !nearly_straight(arc)) return;
    double theta = chord_angle(distance(*arc.a, *arc.b), arc.radius);
    double polar = std::atan2(arc.a->y - arc.centre_y, arc.a->x - arc.centre_x);
    if (polar < 0) polar = polar + TWO_PI;
    arc.start_angle = polar;
    arc.end_angle = arc.radius < 0 ? polar - theta : polar + theta;
    arc.arc_length = std::fabs(arc.radius) * theta;
}

ChordFrame::ChordFrame(const Arc& arc)
    : a_{arc.a->x, arc.a->y},
      c_(distance(*arc.a, *arc.b)),
      ux_(along_chord(arc.b->x - arc.a->x, c_)),
      uy_(along_chord(arc.b->y - arc.a->y, c_)),
      // Towards the bulge: right of the chord when the centre lies left of it.
      nx_(arc.radius < 0 ? -uy_ : uy_),
      ny_(arc.radius < 0 ? ux_ : -ux_),
      rho_(std::fabs(arc.radius)),
      theta_(chord_angle(c_, arc.radius)),
      h_(rho_ * std::cos(theta_ / 2)) {}

Point ChordFrame::at(double d) const {
    double phi = d / rho_;
    double along = c_ / 2 + rho_ * std::sin(phi - theta_ / 2);
    double out = 2 * rho_ * std::sin(phi / 2) * std::sin((theta_ - phi) / 2);
    return Point{a_.x + ux_ * along + nx_ * out, a_.y + uy_ * along + ny_ * out};
}

double ChordFrame::along_arc(const Point& x) const {
    double dx = x.x - a_.x, dy = x.y - a_.y;
    double along = dx * ux_ + dy * uy_;
    double out = dx * nx_ + dy * ny_;
    if (out < -h_) return INFINITY;
    double z = (along - c_ / 2) / rho_;
    if (z > 1) z = 1;
    if (z < -1) z = -1;
    return rho_ * (theta_ / 2 + std::asin(z));
}

int ChordFrame::line_crossings(const Point& v, const Point& w, Point out[2]) const {
    // With p = x - a in the frame, |x - centre|^2 - rho^2 is
    // |p|^2 - c p.along + 2 h p.out (the centre lies at (c/2, -h)); along the
    // line x = v + s (w - v) that is A s^2 + B s + C.
    double px = v.x - a_.x, py = v.y - a_.y;
    double ex = w.x - v.x, ey = w.y - v.y;
    double A = ex * ex + ey * ey;
    double B = 2 * (px * ex + py * ey) - c_ * (ex * ux_ + ey * uy_) + 2 * h_ * (ex * nx_ + ey * ny_);
    double C = px * px + py * py - c_ * (px * ux_ + py * uy_) + 2 * h_ * (px * nx_ + py * ny_);
    double disc = B * B - 4 * A * C;
    if (A == 0 || disc < 0) return 0;
    // The root of smaller size from C/q, without cancellation.
    double q = -(B + std::copysign(std::sqrt(disc), B)) / 2;
    double s1 = q / A;
    double s2 = q != 0 ? C / q : s1;
    out[0] = Point{v.x + s1 * ex, v.y + s1 * ey};
    out[1] = Point{v.x + s2 * ex, v.y + s2 * ey};
    return 2;
}

void point_on_nearly_straight_arc(const Arc& arc, double t, Point& out) {
    out = ChordFrame(arc).at(std::fabs(t));
}

double nearly_straight_node_angle(const Node& m, double radius) {
    double half_turn =
        (chord_angle(distance(*m.prev, m), radius) + chord_angle(distance(m, *m.next), radius)) / 2;
    return radius < 0 ? PI + half_turn : PI - half_turn;
}
