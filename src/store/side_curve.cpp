// Drawn sides as point sets and where two of them meet.
//
// Every decision is a distance compared with a tolerance that the caller
// takes from the extent of the geometry, far above the rounding of the
// formulas: an arc's distances are taken from its chord's midpoint, never
// as the difference of two lengths as long as its radius, so that nearly
// straight arcs keep their precision.
#include "store/side_curve.h"

#include <algorithm>
#include <cmath>

#include "store/geometry_ops.h"

namespace {

Point minus(const Point& p, const Point& q) { return {p.x - q.x, p.y - q.y}; }
double dot(const Point& p, const Point& q) { return p.x * q.x + p.y * q.y; }
double cross(const Point& p, const Point& q) { return p.x * q.y - p.y * q.x; }
double norm(const Point& p) { return std::sqrt(dot(p, p)); }

Point centre(const SideCurve& c) { return {c.mid.x + c.h * c.normal.x, c.mid.y + c.h * c.normal.y}; }

// |p - centre|^2 - radius^2, from the chord's midpoint.
double power(const SideCurve& c, const Point& p) {
    Point w = minus(p, c.mid);
    return dot(w, w) - 2 * c.h * dot(w, c.normal) - c.half_chord_squared;
}

// Distance of p from the circle of an arc.
double circle_distance(const SideCurve& c, const Point& p) {
    double f = power(c, p);
    double r2 = c.radius * c.radius;
    return std::fabs(f) / (std::sqrt(std::max(0.0, f + r2)) + c.radius);
}

// Adds the meeting unless one as close is there already.
void add(std::vector<Meeting>& found, const Point& p, bool tangent, double tol) {
    for (const Meeting& m : found)
        if (same_point(m.at, p, tol)) return;
    found.push_back({p, tangent});
}

void add_if_on_both(std::vector<Meeting>& found, const SideCurve& u, const SideCurve& v, const Point& p,
                    bool tangent, double tol) {
    if (on_curve(u, p, tol) && on_curve(v, p, tol)) add(found, p, tangent, tol);
}

// A straight side u crosses a straight side v where each one's ends lie
// strictly apart on the two sides of the other.
void line_line(std::vector<Meeting>& found, const SideCurve& u, const SideCurve& v, double tol) {
    Point du = minus(u.b, u.a), dv = minus(v.b, v.a);
    double lu = norm(du), lv = norm(dv);
    double ua = cross(dv, minus(u.a, v.a)) / lv, ub = cross(dv, minus(u.b, v.a)) / lv;
    double va = cross(du, minus(v.a, u.a)) / lu, vb = cross(du, minus(v.b, u.a)) / lu;
    auto apart = [tol](double p, double q) { return (p > tol && q < -tol) || (p < -tol && q > tol); };
    if (!apart(ua, ub) || !apart(va, vb)) return;
    double t = ua / (ua - ub);
    add(found, {u.a.x + du.x * t, u.a.y + du.y * t}, false, tol);
}

// Along the straight side s, |x - centre|^2 - radius^2 of the arc c is
// A t^2 + B t + C for x = s.a + t (s.b - s.a).
void line_arc(std::vector<Meeting>& found, const SideCurve& s, const SideCurve& c, double tol) {
    Point d = minus(s.b, s.a), e = minus(s.a, c.mid);
    double A = dot(d, d);
    double B = 2 * (dot(e, d) - c.h * dot(d, c.normal));
    double t0 = -B / (2 * A);
    Point x0{s.a.x + d.x * t0, s.a.y + d.y * t0};
    double g0 = power(c, x0);
    if (circle_distance(c, x0) <= tol) {
        add_if_on_both(found, s, c, x0, true, tol);
    } else if (g0 < 0) {
        double w = std::sqrt(-g0 / A);
        for (double t : {t0 - w, t0 + w}) add_if_on_both(found, s, c, {s.a.x + d.x * t, s.a.y + d.y * t}, false, tol);
    }
}

void arc_arc(std::vector<Meeting>& found, const SideCurve& u, const SideCurve& v, double tol) {
    Point cu = centre(u), cv = centre(v);
    Point D = minus(cv, cu);
    double dist = norm(D);
    double ru = u.radius, rv = v.radius;
    if (dist <= tol) return;  // one circle, or two about one centre: they meet only at ends
    if (dist > ru + rv + tol || dist < std::fabs(ru - rv) - tol) return;
    Point e{D.x / dist, D.y / dist};
    if (std::fabs(dist - (ru + rv)) <= tol || std::fabs(dist - std::fabs(ru - rv)) <= tol) {
        double along = dist > std::fabs(ru - rv) + tol || ru > rv ? ru : -ru;
        add_if_on_both(found, u, v, {cu.x + e.x * along, cu.y + e.y * along}, true, tol);
        return;
    }
    double a = (dist * dist + ru * ru - rv * rv) / (2 * dist);
    double hh = std::sqrt(std::max(0.0, ru * ru - a * a));
    for (double side : {-1.0, 1.0})
        add_if_on_both(found, u, v, {cu.x + e.x * a - e.y * hh * side, cu.y + e.y * a + e.x * hh * side}, false,
                       tol);
}

}  // namespace

SideCurve side_curve(const Point& a, const Point& b, double radius, double flat_below) {
    SideCurve c{};
    c.a = a;
    c.b = b;
    Point d = minus(b, a);
    double length = norm(d);
    c.mid = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    c.half_chord_squared = dot(d, d) / 4;
    c.xmin = std::min(a.x, b.x);
    c.xmax = std::max(a.x, b.x);
    c.ymin = std::min(a.y, b.y);
    c.ymax = std::max(a.y, b.y);
    if (radius == 0 || !(length > 0)) return c;
    double r = std::fabs(radius);
    double h = std::sqrt(std::max(0.0, r * r - c.half_chord_squared));
    if (c.half_chord_squared / (r + h) <= flat_below) return c;
    c.arc = true;
    c.radius = r;
    c.h = h;
    double s = radius > 0 ? 1 : -1;
    c.normal = {-d.y / length * s, d.x / length * s};
    // The circle's extreme points in the four axis directions that lie on
    // the arc, on the far side of the chord from the centre.
    Point o = centre(c);
    if (-c.normal.x >= h / r) c.xmax = std::max(c.xmax, o.x + r);
    if (c.normal.x >= h / r) c.xmin = std::min(c.xmin, o.x - r);
    if (-c.normal.y >= h / r) c.ymax = std::max(c.ymax, o.y + r);
    if (c.normal.y >= h / r) c.ymin = std::min(c.ymin, o.y - r);
    return c;
}

bool same_point(const Point& p, const Point& q, double tol) {
    return plane_coincide(p, q) || (std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol);
}

bool on_curve(const SideCurve& c, const Point& p, double tol) {
    if (same_point(p, c.a, tol) || same_point(p, c.b, tol)) return true;
    if (c.arc) return dot(minus(p, c.mid), c.normal) <= 0 && circle_distance(c, p) <= tol;
    Point d = minus(c.b, c.a), w = minus(p, c.a);
    double t = dot(w, d) / dot(d, d);
    return t >= 0 && t <= 1 && std::fabs(cross(d, w)) / norm(d) <= tol;
}

Point curve_midpoint(const SideCurve& c, const Point& p, const Point& q) {
    Point m{(p.x + q.x) / 2, (p.y + q.y) / 2};
    if (!c.arc) return m;
    Point w = minus(m, c.mid);
    Point v{w.x - c.h * c.normal.x, w.y - c.h * c.normal.y};  // from the centre to m
    double length = norm(v);
    if (!(length > c.radius * EPS)) {
        double sagitta = c.half_chord_squared / (c.radius + c.h);
        return {c.mid.x - c.normal.x * sagitta, c.mid.y - c.normal.y * sagitta};
    }
    // radius - |v|, from the chord's midpoint.
    double gap = (c.half_chord_squared - dot(w, w) + 2 * c.h * dot(w, c.normal)) / (c.radius + length);
    return {m.x + v.x / length * gap, m.y + v.y / length * gap};
}

double curve_fraction(const SideCurve& c, const Point& p) {
    Point d = minus(c.b, c.a);
    if (!c.arc) return dot(minus(p, c.a), d) / dot(d, d);
    // Angles at the centre, from the vectors to a and p written from the
    // chord's midpoint.
    Point A = minus(c.a, c.mid), P = minus(p, c.mid);
    double crossed = cross(A, P) + c.h * cross(c.normal, minus(A, P));
    double dotted = dot(A, P) - c.h * dot(c.normal, {A.x + P.x, A.y + P.y}) + c.h * c.h;
    double whole = 2 * std::atan2(std::sqrt(c.half_chord_squared), c.h);
    return std::atan2(std::fabs(crossed), dotted) / whole;
}

Point curve_tangent(const SideCurve& c, const Point& p) {
    Point d = minus(c.b, c.a);
    if (!c.arc) return d;
    // Square to the radius: counter-clockwise about the centre when the
    // centre lies on the chord's left.
    Point w = minus(p, centre(c));
    Point t{-w.y, w.x};
    return cross(d, c.normal) > 0 ? t : Point{-t.x, -t.y};
}

std::vector<Meeting> curve_meetings(const SideCurve& u, const SideCurve& v, double tol) {
    std::vector<Meeting> found;
    for (const Point& e : {v.a, v.b})
        if (on_curve(u, e, tol)) add(found, e, false, tol);
    for (const Point& e : {u.a, u.b})
        if (on_curve(v, e, tol)) add(found, e, false, tol);
    if (!u.arc && !v.arc)
        line_line(found, u, v, tol);
    else if (!u.arc)
        line_arc(found, u, v, tol);
    else if (!v.arc)
        line_arc(found, v, u, tol);
    else
        arc_arc(found, u, v, tol);
    return found;
}
