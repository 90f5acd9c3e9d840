#include "store/nearly_straight_arc.h"

#include <cmath>

namespace {

double distance(const Point& p, const Point& q) {
    double dx = q.x - p.x, dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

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

void point_on_nearly_straight_arc(const Arc& arc, double t, Point& out) {
    double c = distance(*arc.a, *arc.b);
    double ux = (arc.b->x - arc.a->x) / c, uy = (arc.b->y - arc.a->y) / c;
    // Towards the bulge: right of the chord when the centre lies left of it.
    double nx = uy, ny = -ux;
    if (arc.radius < 0) nx = -uy, ny = ux;
    double rho = std::fabs(arc.radius);
    double theta = chord_angle(c, arc.radius);
    double phi = std::fabs(t) / rho;
    double along = c / 2 + rho * std::sin(phi - theta / 2);
    double out_of_chord = 2 * rho * std::sin(phi / 2) * std::sin((theta - phi) / 2);
    out.x = arc.a->x + ux * along + nx * out_of_chord;
    out.y = arc.a->y + uy * along + ny * out_of_chord;
}

double nearly_straight_node_angle(const Node& m, double radius) {
    double half_turn =
        (chord_angle(distance(*m.prev, m), radius) + chord_angle(distance(m, *m.next), radius)) / 2;
    return radius < 0 ? PI + half_turn : PI - half_turn;
}
