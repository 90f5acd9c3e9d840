// Barycentric coordinates in a submesh triangle and the size they give.
#include "size/barycentric.h"

// Reversing the order of the points flips the sign, and collinear points give 0.
double twice_signed_area(const Point& p, const Point& q, const Point& r) {
    return p.x * q.y - p.y * q.x + q.x * r.y - q.y * r.x + r.x * p.y - r.y * p.x;
}

void barycentric(const Point& p, const SubmeshTriangle& t, double lambda[3]) {
    const Node& c0 = *t.corners[0];
    const Node& c1 = *t.corners[1];
    const Node& c2 = *t.corners[2];
    // The corners must not be collinear, since their area is the divisor; its sign cancels
    // clockwise order.
    double q = 1 / twice_signed_area(c0, c1, c2);
    // Each weight puts p in place of its own corner. For corners (0,0), (1,0), (0,1) and p =
    // (0.25, 0.25) they are 0.5, 0.25, 0.25.
    lambda[0] = twice_signed_area(p, c1, c2) * q;
    lambda[1] = twice_signed_area(c0, p, c2) * q;
    lambda[2] = twice_signed_area(c0, c1, p) * q;
}

void interpolate_size(Node& n) {
    if (!n.triangle) return;
    double lambda[3];
    barycentric(n, *n.triangle, lambda);
    const SubmeshTriangle& t = *n.triangle;
    n.size = lambda[0] * t.corners[0]->size + lambda[1] * t.corners[1]->size +
             lambda[2] * t.corners[2]->size;
}
