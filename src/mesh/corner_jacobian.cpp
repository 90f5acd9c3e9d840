// The Jacobian of an element at a corner, its distortion and its check.
#include "mesh/corner_jacobian.h"

#include <cmath>
#include <vector>

#include "base/console.h"
#include "base/run_outcome.h"
#include "base/workers.h"
#include "mesh/orphan_nodes.h"
#include "store/elems.h"
#include "store/geometry_ops.h"
#include "store/live_counts.h"
#include "store/unit_scale.h"

namespace {

constexpr double REFERENCE_XI[4] = {-1, 1, 1, -1};
constexpr double REFERENCE_ETA[4] = {-1, -1, 1, 1};

// (lambda1 - lambda2)^2 / 2 for the eigenvalues of the corner's metric
// normalised by the Jacobian; 0 at a right angle between equal sides.
double corner_distortion(const CornerJacobian& j) {
    double s = std::sqrt(j.det);
    double a = j.dx_dxi / s, b = j.dy_dxi / s, c = j.dx_deta / s, d = j.dy_deta / s;
    double g11 = a * a + b * b;
    double g22 = c * c + d * d;
    double g12 = a * c + b * d;
    double trace = g11 + g22;
    return g22 * g22 + 2 * (g12 * g12) + g11 * g11 - 0.5 * (trace * trace);
}

}  // namespace

CornerJacobian corner_jacobian(const Element& e, int32_t k) {
    double xi = REFERENCE_XI[k], eta = REFERENCE_ETA[k];
    const Node& p0 = *e.nodes[0];
    const Node& p1 = *e.nodes[1];
    const Node& p2 = *e.nodes[2];
    const Node& p3 = *e.nodes[3];
    CornerJacobian j;
    j.dx_dxi = ((eta - 1) * p0.x + (1 - eta) * p1.x + (eta + 1) * p2.x + (-eta - 1) * p3.x) * 0.25;
    j.dy_dxi = ((eta - 1) * p0.y + (1 - eta) * p1.y + (eta + 1) * p2.y + (-eta - 1) * p3.y) * 0.25;
    j.dx_deta = ((xi - 1) * p0.x + (-xi - 1) * p1.x + (xi + 1) * p2.x + (1 - xi) * p3.x) * 0.25;
    j.dy_deta = ((xi - 1) * p0.y + (-xi - 1) * p1.y + (xi + 1) * p2.y + (1 - xi) * p3.y) * 0.25;
    j.det = j.dx_dxi * j.dy_deta - j.dy_dxi * j.dx_deta;
    return j;
}

// An element with a repeated corner, without a positive area or with a
// coordinate that is not a number fails at every corner, whatever its
// Jacobians say.
static bool degenerate(const Element& e) {
    if (!(e.area2 > 0)) return true;
    for (int32_t i = 0; i < 4; ++i) {
        if (!std::isfinite(e.nodes[i]->x) || !std::isfinite(e.nodes[i]->y)) return true;
        for (int32_t m = i + 1; m < 4; ++m)
            if (e.nodes[i] == e.nodes[m]) return true;
    }
    return false;
}

SideSquares side_squares(const Node* const corners[4]) {
    SideSquares s{INFINITY, 0};
    for (int32_t i = 0; i < 4; ++i) {
        const Node& a = *corners[i];
        const Node& b = *corners[(i + 1) % 4];
        double dx = b.x - a.x, dy = b.y - a.y;
        double side2 = dx * dx + dy * dy;
        if (side2 < s.shortest2) s.shortest2 = side2;
        if (side2 > s.longest2) s.longest2 = side2;
    }
    return s;
}

bool side_too_short(double side2, double longest2) {
    return !(side2 >= longest2 * (DEGENERATE_SHAPE * DEGENERATE_SHAPE));
}

// Whether e's side from corner i to corner i + 1 lies on the mesh
// boundary: no other live element has it.
static bool boundary_side(const Element& e, int32_t i) {
    const Node& p = *e.nodes[i];
    const Node* q = e.nodes[(i + 1) % 4];
    for (int32_t m = 0; m < p.element_count; ++m) {
        const Element& f = *p.elements[m];
        if (&f == &e || (f.flags & ELEM_DELETED)) continue;
        int32_t at = corner_position(f, &p);
        if (f.nodes[(at + 1) % 4] == q || f.nodes[(at + 3) % 4] == q) return false;
    }
    return true;
}

static bool shape_tests = true;

bool shape_tests_on() { return shape_tests; }

ShapeTestsOff::ShapeTestsOff() { shape_tests = false; }

ShapeTestsOff::~ShapeTestsOff() { shape_tests = true; }

// corner_shape_passes with the square of e's longest side given.
static bool shape_passes(const Element& e, int32_t k, double longest2) {
    if (!shape_tests) return true;
    const Node& o = *e.nodes[k];
    const Node& next = *e.nodes[(k + 1) % 4];
    const Node& prev = *e.nodes[(k + 3) % 4];
    double ux = next.x - o.x, uy = next.y - o.y;
    double vx = prev.x - o.x, vy = prev.y - o.y;
    double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
    bool flat = !(ux * vy - uy * vx >= DEGENERATE_SHAPE * std::sqrt(u2 * v2));
    bool u_short = side_too_short(u2, longest2), v_short = side_too_short(v2, longest2);
    if (!flat && !u_short && !v_short) return true;
    // The boundary's own angles and spacing are the outline's as drawn.
    bool u_boundary = boundary_side(e, k), v_boundary = boundary_side(e, (k + 3) % 4);
    return !(u_short && !u_boundary) && !(v_short && !v_boundary) && !(flat && !(u_boundary && v_boundary));
}

bool corner_shape_passes(const Element& e, int32_t k) {
    return shape_passes(e, k, side_squares(e.nodes).longest2);
}

namespace {

// What the checks of an element's four corners share, found once for all.
struct ElementShape {
    bool degenerate;
    double longest2;
};

ElementShape element_shape(const Element& e) { return {degenerate(e), side_squares(e.nodes).longest2}; }

// Written so that a Jacobian or a shape that is not a number fails too.
bool passes(const Element& e, int32_t k, const CornerJacobian& j, const ElementShape& shape) {
    return j.det >= e.area2 * EPS && !shape.degenerate && shape_passes(e, k, shape.longest2);
}

// The failing corners of e.
uint32_t failing_corners(const Element& e) {
    const ElementShape shape = element_shape(e);
    uint32_t failing = 0;
    for (int32_t k = 0; k < 4; ++k)
        if (!passes(e, k, corner_jacobian(e, k), shape)) failing += 1;
    return failing;
}

// report_if_invalid with e's shape given.
bool report_failure(const Element& e, int32_t k, const CornerJacobian& j, const ElementShape& shape) {
    if (passes(e, k, j, shape)) return false;
    const Node& corner = *e.nodes[k];
    console_printf(" ... Node %d -- Element %d -> Jac = %lf (%lf,%lf)\n", k, e.number, area_out(j.det),
                   length_out(corner.x), length_out(corner.y));
    return true;
}

}  // namespace

bool corner_passes(const Element& e, int32_t k, const CornerJacobian& j) {
    return passes(e, k, j, element_shape(e));
}

bool element_passes(const Element& e) { return failing_corners(e) == 0; }

bool report_if_invalid(const Element& e, int32_t k, const CornerJacobian& j) {
    return report_failure(e, k, j, element_shape(e));
}

bool element_distortion(const Element& e, bool report, uint32_t& failures, double& distortion) {
    const ElementShape shape = element_shape(e);
    bool measurable = true;
    double sum = 0;
    for (int32_t k = 0; k < 4; ++k) {
        CornerJacobian j = corner_jacobian(e, k);
        if (report ? report_failure(e, k, j, shape) : !passes(e, k, j, shape)) {
            failures += 1;
            measurable = false;
        } else if (j.det > 0) {
            sum = sum + corner_distortion(j);
        } else {
            // Passes with a zero Jacobian only where area2 * 2^-28 underflows to
            // zero: no shape to measure.
            measurable = false;
        }
    }
    distortion = sum * 0.25;
    return measurable;
}

void report_validity(uint32_t failures) {
    failures += report_orphan_nodes();
    if (failures == 0) console_printf(".. Mesh valid for the finite element method.\n");
    // A failing corner, a node in no element, or no element at all, is not
    // the mesh the input asked for.
    if (failures > 0 || live_element_count == 0) note_not_as_asked();
}

// Each worker counts a stripe of the element pool; the sum does not depend
// on who counted what.
uint32_t failing_corner_count() {
    const int workers = worker_count();
    const int32_t count = element_pool.count();
    std::vector<uint32_t> failing(workers, 0);
    run_on_workers([&](int w) {
        uint32_t mine = 0;
        element_pool.for_each_in(stripe_start(count, w, workers), stripe_start(count, w + 1, workers),
                                 [&](const Element& e) {
                                     if (!(e.flags & ELEM_DELETED)) mine += failing_corners(e);
                                 });
        failing[w] = mine;
    });
    uint32_t total = 0;
    for (uint32_t f : failing) total += f;
    return total;
}
