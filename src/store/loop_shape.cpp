// Area, containment and cut tests of drawn loops with circular sides.
#include "store/loop_shape.h"

#include <algorithm>
#include <cmath>

namespace {

struct Circle {
    Point centre;
    double rho;
};

// The circle of an arc side, placed as the arc geometry places it: the
// centre left of a to b for a positive radius.
Circle circle_of(const LoopEdge& e) {
    double dx = e.b.x - e.a.x;
    double dy = e.b.y - e.a.y;
    double q = (dx * dx + dy * dy) / 4;
    double h = std::sqrt(std::max(0.0, e.radius * e.radius - q));
    double L = std::sqrt(4 * q);
    double ux = e.radius >= 0 ? -dy : dy;
    double uy = e.radius >= 0 ? dx : -dx;
    Point mid{(e.a.x + e.b.x) / 2, (e.a.y + e.b.y) / 2};
    if (L == 0) return {mid, std::fabs(e.radius)};
    return {{mid.x + ux * h / L, mid.y + uy * h / L}, std::fabs(e.radius)};
}

double cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double distance(const Point& p, const Point& q) { return std::hypot(p.x - q.x, p.y - q.y); }

// Distance from p to the straight segment from a to b.
double segment_distance(const Point& p, const Point& a, const Point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double L2 = dx * dx + dy * dy;
    if (L2 == 0) return distance(p, a);
    double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / L2, 0.0, 1.0);
    return distance(p, Point{a.x + t * dx, a.y + t * dy});
}

// Signed distance of p from the chord's line, positive on the arc's bulge.
double bulge_offset(const LoopEdge& e, const Point& p) {
    double L = distance(e.a, e.b);
    if (L == 0) return 0;
    double left = cross(e.a, e.b, p) / L;
    return e.radius >= 0 ? -left : left;
}

// Whether p, known to lie on the arc's circle, lies on the arc itself.
bool on_arc_of_circle(const LoopEdge& e, const Point& p, double tolerance) {
    return bulge_offset(e, p) >= -tolerance;
}

double edge_distance(const Point& p, const LoopEdge& e) {
    if (!e.arc) return segment_distance(p, e.a, e.b);
    Circle c = circle_of(e);
    double ends = std::min(distance(p, e.a), distance(p, e.b));
    // The nearest point of the circle is on the arc, or an end is nearest.
    double dx = p.x - c.centre.x, dy = p.y - c.centre.y;
    double r = std::hypot(dx, dy);
    if (r == 0) return c.rho;
    Point foot{c.centre.x + dx * c.rho / r, c.centre.y + dy * c.rho / r};
    if (bulge_offset(e, foot) >= 0) return std::min(ends, std::fabs(r - c.rho));
    return ends;
}

bool same_point(const Point& p, const Point& q, double tolerance) { return distance(p, q) < tolerance; }

bool segments_meet(const Point& p, const Point& q, const Point& a, const Point& b, double tolerance) {
    if (segment_distance(a, p, q) < tolerance || segment_distance(b, p, q) < tolerance) return true;
    if (segment_distance(p, a, b) < tolerance || segment_distance(q, a, b) < tolerance) return true;
    double d1 = cross(p, q, a), d2 = cross(p, q, b);
    double d3 = cross(a, b, p), d4 = cross(a, b, q);
    return ((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) && ((d3 < 0 && d4 > 0) || (d3 > 0 && d4 < 0));
}

// A straight side sharing an end with the cut meets it elsewhere only where
// the two run along each other.
bool line_meets_cut(const Point& p, const Point& q, const LoopEdge& e, double tolerance) {
    bool a_shared = same_point(e.a, p, tolerance) || same_point(e.a, q, tolerance);
    bool b_shared = same_point(e.b, p, tolerance) || same_point(e.b, q, tolerance);
    if (a_shared && b_shared) return true;
    if (!a_shared && !b_shared) return segments_meet(p, q, e.a, e.b, tolerance);
    const Point& shared = a_shared ? e.a : e.b;
    const Point& other = a_shared ? e.b : e.a;
    const Point& far = same_point(shared, p, tolerance) ? q : p;
    return segment_distance(other, p, q) < tolerance || segment_distance(far, e.a, e.b) < tolerance;
}

bool arc_meets_cut(const Point& p, const Point& q, const LoopEdge& e, double tolerance) {
    Circle c = circle_of(e);
    double dx = q.x - p.x, dy = q.y - p.y;
    double fx = p.x - c.centre.x, fy = p.y - c.centre.y;
    double A = dx * dx + dy * dy;
    if (A == 0) return false;
    double B = 2 * (fx * dx + fy * dy);
    double C = fx * fx + fy * fy - c.rho * c.rho;
    double candidates[3];
    int n = 0;
    candidates[n++] = -B / (2 * A);  // nearest to the centre: a tangency
    double disc = B * B - 4 * A * C;
    if (disc >= 0) {
        double root = std::sqrt(disc);
        candidates[n++] = (-B - root) / (2 * A);
        candidates[n++] = (-B + root) / (2 * A);
    }
    double L = std::sqrt(A);
    for (int i = 0; i < n; ++i) {
        double t = candidates[i];
        if (t < -tolerance / L || t > 1 + tolerance / L) continue;
        t = std::clamp(t, 0.0, 1.0);
        Point x{p.x + t * dx, p.y + t * dy};
        if (std::fabs(distance(x, c.centre) - c.rho) >= tolerance) continue;
        if (!on_arc_of_circle(e, x, tolerance)) continue;
        bool shared_end = (same_point(x, e.a, tolerance) || same_point(x, e.b, tolerance)) &&
                          (same_point(x, p, tolerance) || same_point(x, q, tolerance));
        if (!shared_end) return true;
    }
    return false;
}

}  // namespace

double loop_signed_area(const std::vector<LoopEdge>& loop) {
    double twice = 0;
    double segments = 0;
    for (const LoopEdge& e : loop) {
        twice = twice + (e.a.x * e.b.y - e.b.x * e.a.y);
        if (!e.arc) continue;
        double half = distance(e.a, e.b) / 2;
        double rho = std::fabs(e.radius);
        if (half == 0 || rho == 0) continue;
        double theta = 2 * std::asin(std::min(1.0, half / rho));
        double segment = rho * rho * (theta - std::sin(theta)) / 2;
        segments = e.radius >= 0 ? segments + segment : segments - segment;
    }
    return twice / 2 + segments;
}

int point_in_loop(const Point& p, const std::vector<LoopEdge>& loop, double tolerance) {
    bool inside = false;
    for (const LoopEdge& e : loop) {
        if (edge_distance(p, e) < tolerance) return LOOP_ON;
        if ((e.a.y > p.y) != (e.b.y > p.y)) {
            double x = e.a.x + (p.y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y);
            if (x > p.x) inside = !inside;
        }
        if (e.arc) {
            Circle c = circle_of(e);
            if (distance(p, c.centre) < c.rho && bulge_offset(e, p) > 0) inside = !inside;
        }
    }
    return inside ? LOOP_INSIDE : LOOP_OUTSIDE;
}

bool cut_meets_edge(const Point& p, const Point& q, const LoopEdge& e, double tolerance) {
    return e.arc ? arc_meets_cut(p, q, e, tolerance) : line_meets_cut(p, q, e, tolerance);
}

Point edge_direction_at(const LoopEdge& e, bool from_end) {
    Point at = from_end ? e.b : e.a;
    Point d;
    if (e.arc) {
        Circle c = circle_of(e);
        double rx = at.x - c.centre.x, ry = at.y - c.centre.y;
        // Travel is counter-clockwise about the centre for a positive radius.
        d = e.radius >= 0 ? Point{-ry, rx} : Point{ry, -rx};
        if (from_end) d = Point{-d.x, -d.y};
    } else {
        Point to = from_end ? e.a : e.b;
        d = Point{to.x - at.x, to.y - at.y};
    }
    double L = std::hypot(d.x, d.y);
    return L > 0 ? Point{d.x / L, d.y / L} : Point{0, 0};
}
