// Constrained smoothing of layer nodes (CSmooth).
#include "improve/smoothing_constraint.h"

#include "base/settings.h"

void apply_constraint(const Node& n, const Point& saved, Point& at) {
    if (!(n.flags & NODE_CONSTRAINED)) return;
    double dx = at.x - saved.x;
    double dy = at.y - saved.y;
    double s = dx * dx + dy * dy;
    double r2 = settings.constraint_factor * n.size;
    if (s > r2) {
        // With r2 = 4 and a move of length 4, s is 16, so the factor 4 / 16 leaves the node at
        // distance 1.
        at.x = saved.x + r2 / s * dx;
        at.y = saved.y + r2 / s * dy;
    }
}
