// The quality of a quadrilateral and of the elements round a node, for the mesh repair.
#include "improve/element_quality.h"

#include <cmath>
#include <limits>

#include "mesh/corner_jacobian.h"

double quad_score(const Node* const corners[4], double scale2) {
    double smallest_sine = 1;
    double smallest_cross = 0;
    for (int32_t k = 0; k < 4; ++k) {
        const Node& o = *corners[k];
        const Node& next = *corners[(k + 1) % 4];
        const Node& prev = *corners[(k + 3) % 4];
        double ux = next.x - o.x, uy = next.y - o.y;
        double vx = prev.x - o.x, vy = prev.y - o.y;
        double cross = ux * vy - uy * vx;
        if (!std::isfinite(cross)) return -std::numeric_limits<double>::infinity();
        if (cross <= 0) {
            if (cross < smallest_cross) smallest_cross = cross;
            smallest_sine = 0;
            continue;
        }
        double sine = cross / std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
        if (sine < smallest_sine) smallest_sine = sine;
    }
    if (!(smallest_sine > 0)) return -1 + smallest_cross / scale2;
    // A side too short beside the longest scores no better than its ratio
    // to it, so that the repair moves a node away from a neighbour it
    // nearly meets; other shapes keep their smallest sine.
    if (!shape_tests_on()) return smallest_sine;
    SideSquares sides = side_squares(corners);
    if (side_too_short(sides.shortest2, sides.longest2)) {
        double ratio = std::sqrt(sides.shortest2 / sides.longest2);
        if (ratio < smallest_sine) return ratio;
    }
    return smallest_sine;
}

double star_score(const Node& n, double scale2) {
    double worst = 1;
    for (int32_t i = 0; i < n.element_count; ++i) {
        const Element& e = *n.elements[i];
        // Deleted elements can still stand in a node's list.
        if (e.flags & ELEM_DELETED) continue;
        double q = quad_score(e.nodes, scale2);
        if (q < worst) worst = q;
    }
    return worst;
}
