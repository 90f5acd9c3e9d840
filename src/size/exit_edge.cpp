// Where a segment leaves a submesh triangle.
#include <cmath>

#include "size/barycentric.h"
#include "size/line_tri1.h"
#include "store/geometry_ops.h"

namespace {

constexpr double DELTA = 6.103515625e-05;  // 2^-14, the square root of EPS

bool within(double lambda) { return lambda >= -EPS && lambda <= 1 + EPS; }

}  // namespace

bool point_in_triangle(const SubmeshTriangle* t, const Point& p) {
    if (!t) return false;
    double lambda[3];
    barycentric(p, *t, lambda);
    return within(lambda[0]) && within(lambda[1]) && within(lambda[2]);
}

int exit_edge(const SubmeshTriangle& t, const Point& a, const Point& d, Point& x) {
    // The direction recomputed through the end point, as the trace sees it.
    double dx = (a.x + d.x) - a.x;
    double dy = (a.y + d.y) - a.y;
    int touched = 0;
    for (int e = 0; e < 3; ++e) {
        const Node& V = *t.corners[e];
        const Node& W = *t.corners[(e + 1) % 3];
        double ex = W.x - V.x, ey = W.y - V.y;
        // Zero when the ray and the edge are parallel; such an edge has no single crossing and is
        // skipped.
        double det = dy * ex - dx * ey;
        if (std::fabs(det) < EPS) continue;
        double vx = V.x - a.x, vy = V.y - a.y;
        // Solves a + along * d = V + u * (W - V). For a = (0,0), d = (2,0), V = (1,-1), W = (1,1),
        // det is -4 and both along and u are 0.5.
        double along = (ex * vy - ey * vx) / det;
        double u = (dx * vy - dy * vx) / det;
        // There is no upper limit on along, so the exit may lie beyond a + d. The slack on u lets
        // a crossing at a corner count for both edges there.
        if (along < -DELTA || u < -DELTA || u > 1 + DELTA) continue;
        x.x = V.x + u * ex;
        x.y = V.y + u * ey;
        if (squared_distance(x, a) > EPS && t.neighbours[e]) return e;
        touched |= 1 << e;
    }
    // Bits 0 and 1 together, 0b011, mean edges 0-1 and 1-2 were touched, which meet in corner 1,
    // hence -3.
    switch (touched) {
        case 0b001: return 0;
        case 0b010: return 1;
        case 0b100: return 2;
        case 0b011: return -3;
        case 0b101: return -2;
        case 0b110: return -1;
        default: return -4;
    }
}
