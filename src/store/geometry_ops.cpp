// The default geometry operations: straight and circular sides.
#include "store/geometry_ops.h"

#include <cmath>
#include <cstring>

#include "store/subdivide.h"
#include "store/unit_scale.h"

GeometryOps current_ops = default_geometry_ops();

GeometryOps default_geometry_ops() {
    // The initializer is positional: the entries must keep the order of the fields in GeometryOps.
    return GeometryOps{
        default_line_length,     default_arc_geometry,   default_line_element_count,
        default_arc_element_count, subdivide_line,       subdivide_arc,
        default_points_coincide, default_output_coordinates, default_cross,
        default_point_on_line,   default_point_on_arc,   default_angle_at,
        default_distance_to_line,
    };
}

void reset_geometry_ops() { current_ops = default_geometry_ops(); }

OperationSet operations_differing(const GeometryOps& a, const GeometryOps& b) {
    const auto* p = reinterpret_cast<const unsigned char*>(&a);
    const auto* q = reinterpret_cast<const unsigned char*>(&b);
    constexpr std::size_t SIZE = sizeof(void (*)());
    OperationSet differing = 0;
    for (std::size_t k = 0; k < OPERATION_COUNT; ++k)
        if (std::memcmp(p + k * SIZE, q + k * SIZE, SIZE) != 0) differing |= OperationSet{1} << k;
    return differing;
}

bool plane_geometry(const GeometryOps& ops) {
    static const GeometryOps defaults = default_geometry_ops();
    return (operations_differing(ops, defaults) & ~SIDE_SUBDIVISION) == 0;
}

double default_line_length(Segment& s) {
    s.length = plane_length(*s.a, *s.b);
    return s.length;
}

double default_arc_geometry(Arc& arc) {
    double dx = arc.b->x - arc.a->x;
    double dy = arc.b->y - arc.a->y;
    double q = (dx * dx + dy * dy) / 4;
    // Ends that practically coincide give length 0, and the centre and angles keep the values they
    // came with.
    if (q < EPS) {
        arc.arc_length = 0;
        return 0;
    }
    double r = arc.radius;
    // Distance from the chord's midpoint to the centre, q being the square of half the chord. A
    // chord longer than the diameter makes it not-a-number, which carries into the centre.
    double h = std::sqrt(r * r - q);
    double ux, uy, s;
    if (r >= 0) {
        ux = -dy;
        uy = dx;
        s = 1;
    } else {
        ux = dy;
        uy = -dx;
        s = -1;
    }
    double L = std::sqrt(4 * q);
    arc.centre_x = (arc.a->x + arc.b->x) / 2 + ux * h / L;
    arc.centre_y = (arc.a->y + arc.b->y) / 2 + uy * h / L;
    Point centre{arc.centre_x, arc.centre_y};
    // Placed two radii to the right of the centre, not one, so that an arc end directly to the
    // right does not coincide with it and get a full turn from default_angle_at.
    Point reference{arc.centre_x + 2 * std::fabs(r), arc.centre_y};
    arc.start_angle = current_ops.angle_at(*arc.a, centre, reference);
    arc.end_angle = current_ops.angle_at(*arc.b, centre, reference);
    // Makes the end angle follow the start in the arc's direction: counter-clockwise from 3 pi / 2
    // to pi / 2 the end becomes 5 pi / 2, a sweep of pi. For a negative radius a turn is taken off
    // instead.
    if (s * arc.start_angle > s * arc.end_angle) arc.end_angle = arc.end_angle + s * TWO_PI;
    arc.arc_length = std::fabs((arc.end_angle - arc.start_angle) * r);
    return arc.arc_length;
}

// Integral of 1/size along a span whose size varies linearly from sa to sb.
static double element_count(double sa, double sb, double length) {
    // Sizes 1 and 2 over length 10 give 10 ln 2, about 6.93 elements. Nearly equal sizes would
    // come to 0 / 0 here, hence the plain quotient below.
    if (std::fabs(sa - sb) >= EPS) return std::log(sb / sa) * length / (sb - sa);
    return length / sa;
}

double default_line_element_count(const Segment& s) {
    return element_count(s.a->size, s.b->size, s.length);
}

double default_arc_element_count(const Arc& a) {
    return element_count(a.a->size, a.b->size, a.arc_length);
}

int default_points_coincide(const Point& p, const Point& q) { return plane_coincide(p, q) ? 1 : 0; }

void default_output_coordinates(const Node& n, double out[3]) {
    out[0] = length_out(n.x);
    out[1] = length_out(n.y);
    out[2] = 0;
}

double default_cross(const Point& p, const Point& q) { return plane_cross(p, q); }

void default_point_on_line(const Point& p, const Point& q, double length, double t, Point& out) {
    // A side of no length has no direction: every point of it is p.
    if (!(length > 0)) {
        out.x = p.x;
        out.y = p.y;
        return;
    }
    out.x = p.x + (q.x - p.x) * t / length;
    out.y = p.y + (q.y - p.y) * t / length;
}

void default_point_on_arc(const Arc& a, double s, Point& out) {
    double rho = std::fabs(a.radius);
    // s is an arc length from the start angle, counter-clockwise when positive whatever the sign
    // of the radius, so a clockwise arc needs a negative s.
    out.x = a.centre_x + rho * std::cos(s / rho + a.start_angle);
    out.y = a.centre_y + rho * std::sin(s / rho + a.start_angle);
}

double default_angle_at(const Point& p, const Point& o, const Point& q) {
    // Coinciding points count as a full turn, not as angle 0; this must be tested first, as
    // plane_angle_at does not tell the two apart.
    if (current_ops.points_coincide(p, q)) return TWO_PI;
    return plane_angle_at(p, o, q);
}

double default_distance_to_line(const Point& p, const Point& q, const Point& r) {
    Point f = perpendicular_foot(p, q, r);
    Node foot{};
    foot.x = f.x;
    foot.y = f.y;
    Node from{};
    from.x = r.x;
    from.y = r.y;
    Segment s{&from, &foot, 0};
    // Measured through the current line_length, so a domain with its own length operation gets its
    // own distance; that takes a Segment, hence the temporary nodes, of which only the coordinates
    // are set.
    return current_ops.line_length(s);
}

double squared_distance(const Point& p, const Point& q) {
    double dx = p.x - q.x;
    double dy = p.y - q.y;
    return dx * dx + dy * dy;
}
