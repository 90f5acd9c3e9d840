// Where a layer node goes off its boundary node.
#include "frontal/layer_point.h"

#include <cmath>

#include "store/geometry_ops.h"

// Flags with neither bit, as at a corner of 320 degrees or more, fall through to the last pair.
ClassFractions class_fractions(uint32_t flags) {
    if (flags & NODE_ANGLE_LT210) return {1.0 / 2.0, 1.0 / 2.0};
    if (flags & NODE_ANGLE_LT320) return {2.0 / 3.0, 1.0 / 3.0};
    return {3.0 / 4.0, 1.0 / 4.0};
}

double node_distance(Node& a, Node& b) {
    Segment s{&a, &b, 0};
    return current_ops.line_length(s);
}

// v turned counter-clockwise by theta.
static Point rotated(double vx, double vy, double theta) {
    double c = std::cos(theta);
    double s = std::sin(theta);
    return {vx * c - vy * s, vx * s + vy * c};
}

Point layer_point(Node& q, ClassFractions fractions) {
    double to_prev = node_distance(q, *q.prev);
    double to_next = node_distance(q, *q.next);
    // The spread fraction is what the turn leaves towards the previous edge, so dividing by its
    // sine puts the point one mean edge length off that edge's line: at 270 degrees the turn takes
    // 180 and leaves 90, and m is the mean itself.
    double m = ((to_prev + to_next) / 2) / std::sin(fractions.spread * q.angle);
    Point r = rotated(q.next->x - q.x, q.next->y - q.y, fractions.turn * q.angle);
    return {q.x + r.x * m / to_next, q.y + r.y * m / to_next};
}

Point fan_point(Node& cur, Node& u, Node& p, double turn, double factor) {
    double to_p = node_distance(cur, p);
    double to_u = node_distance(cur, u);
    Point r = rotated(u.x - cur.x, u.y - cur.y, turn);
    // The turned vector keeps the length to_u, so dividing by it leaves factor * to_p.
    return {cur.x + r.x * factor * to_p / to_u, cur.y + r.y * factor * to_p / to_u};
}
