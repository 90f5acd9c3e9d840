// GeometryOps: the geometry operations of a domain, the current set and the tolerances.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "store/records.h"

// A straight span between two nodes.
struct Segment {
    Node* a;
    Node* b;
    double length;  // filled by line_length
};

// A circular arc from a to b; the sign of radius chooses the side of the
// chord the centre lies on (positive: centre on the left, counter-clockwise).
struct Arc {
    Node* a;
    Node* b;
    double radius;
    double centre_x;
    double centre_y;
    double start_angle;
    double end_angle;
    double arc_length;
};

// The 13 geometry operations every domain carries. All geometry code calls
// the current set (current_ops), which use_domain_ops fills from a domain.
struct GeometryOps {
    double (*line_length)(Segment& s);
    double (*arc_geometry)(Arc& a);
    double (*line_element_count)(const Segment& s);
    double (*arc_element_count)(const Arc& a);
    int (*line_subdivision)(Segment& s, double ideal, int count, uint32_t flags);
    void (*arc_subdivision)(Arc& a, double ideal, int count, uint32_t flags);
    int (*points_coincide)(const Point& p, const Point& q);
    void (*output_coordinates)(const Node& n, double out[3]);
    double (*cross)(const Point& p, const Point& q);
    void (*point_on_line)(const Point& p, const Point& q, double length, double t, Point& out);
    void (*point_on_arc)(const Arc& a, double s, Point& out);
    double (*angle_at)(const Point& p, const Point& o, const Point& q);
    double (*distance_to_line)(const Point& p, const Point& q, const Point& r);
};

extern GeometryOps current_ops;

// A set of operations: bit k stands for the k-th member of GeometryOps in
// the order declared, so that a set taken from the tables covers every
// operation, also one added later.
using OperationSet = uint32_t;
inline constexpr std::size_t OPERATION_COUNT = sizeof(GeometryOps) / sizeof(void (*)());
static_assert(sizeof(GeometryOps) == OPERATION_COUNT * sizeof(void (*)()) && OPERATION_COUNT <= 32,
              "GeometryOps holds only function pointers, one bit of OperationSet each");

// The bit of the operation at offsetof(GeometryOps, member).
constexpr OperationSet operation_bit(std::size_t offset) {
    return OperationSet{1} << (offset / sizeof(void (*)()));
}

// The side subdivisions, which place nodes along sides and split lines;
// a submesh replaces them.
inline constexpr OperationSet SIDE_SUBDIVISION =
    operation_bit(offsetof(GeometryOps, line_subdivision)) | operation_bit(offsetof(GeometryOps, arc_subdivision));

// The operations whose entries in a and b differ.
OperationSet operations_differing(const GeometryOps& a, const GeometryOps& b);

// Whether ops are the default operations but for the side subdivisions:
// then the plane formulas below give every other operation's values, and
// calling them writes nothing but their own arguments, so that code may
// inline them and call them on several threads.
bool plane_geometry(const GeometryOps& ops);

// The default table: straight and circular sides, output (x, y, 0) in the
// input's units.
GeometryOps default_geometry_ops();

// Tolerances used throughout.
inline constexpr double EPS = 3.725290298461914e-09;       // 2^-28
inline constexpr double EPS_SQUARED = 1.3877787807814457e-17;  // 2^-56
inline constexpr double PI = 3.141592653589793;
inline constexpr double TWO_PI = 6.283185307179586;

// The formulas of the default operations, inline for the hot loops that
// call them directly when a domain uses the defaults.
inline double plane_length(const Point& p, const Point& q) {
    double dx = p.x - q.x;
    double dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

inline double plane_cross(const Point& p, const Point& q) { return p.x * q.y - p.y * q.x; }

inline bool plane_coincide(const Point& p, const Point& q) {
    return std::fabs(p.x - q.x) < EPS && std::fabs(p.y - q.y) < EPS;
}

// The default angle at o from p to q before its arc cosine: the angle is
// acos(k), or 2 pi less that where reflex.
struct AngleCosine {
    double k;
    bool reflex;
};

// The cosine of the default angle once the coincidence of p and q has been
// tested; false where the angle is 0 (p or q at o).
inline bool plane_angle_cosine(const Point& p, const Point& o, const Point& q, AngleCosine& c) {
    double ux = p.x - o.x, uy = p.y - o.y;
    double vx = q.x - o.x, vy = q.y - o.y;
    double P = (ux * ux + uy * uy) * (vx * vx + vy * vy);
    if (P < EPS_SQUARED) return false;
    c.k = 0.999999 * (ux * vx + uy * vy) / std::sqrt(P);
    c.reflex = !(ux * vy - uy * vx < EPS);
    return true;
}

// The least angle the default angle_at gives between two distinct
// directions, acos(0.999999): the damping of the cosine above lifts every
// smaller angle to about this, and two directions along one line give it.
inline constexpr double SMALLEST_ANGLE = 0.0014142136802445852;

inline double angle_from_cosine(const AngleCosine& c) {
    double theta = std::acos(c.k);
    return c.reflex ? TWO_PI - theta : theta;
}

// The default angle_at once the coincidence of p and q has been tested.
inline double plane_angle_at(const Point& p, const Point& o, const Point& q) {
    AngleCosine c;
    if (!plane_angle_cosine(p, o, q, c)) return 0;
    return angle_from_cosine(c);
}

// Foot of the perpendicular from r on the line through p and q, from the two
// line equations by Cramer's rule.
inline Point perpendicular_foot(const Point& p, const Point& q, const Point& r) {
    double a1 = q.y - p.y, b1 = p.x - q.x;
    double c1 = a1 * p.x + b1 * p.y;
    double a2 = q.x - p.x, b2 = q.y - p.y;
    double c2 = a2 * r.x + b2 * r.y;
    double det = a1 * b2 - a2 * b1;
    return Point{(c1 * b2 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
}

// The default distance_to_line where line_length is the default too.
inline double plane_distance_to_line(const Point& p, const Point& q, const Point& r) {
    return plane_length(r, perpendicular_foot(p, q, r));
}

// The default operations, also callable directly by tests.
double default_line_length(Segment& s);
double default_arc_geometry(Arc& a);
double default_line_element_count(const Segment& s);
double default_arc_element_count(const Arc& a);
int default_points_coincide(const Point& p, const Point& q);
void default_output_coordinates(const Node& n, double out[3]);
double default_cross(const Point& p, const Point& q);
void default_point_on_line(const Point& p, const Point& q, double length, double t, Point& out);
void default_point_on_arc(const Arc& a, double s, Point& out);
double default_angle_at(const Point& p, const Point& o, const Point& q);
double default_distance_to_line(const Point& p, const Point& q, const Point& r);

// (p.x - q.x)^2 + (p.y - q.y)^2.
double squared_distance(const Point& p, const Point& q);

void reset_geometry_ops();
