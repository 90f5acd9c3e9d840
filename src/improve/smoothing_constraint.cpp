// Constrained smoothing of layer nodes (CSmooth).
#include "improve/smoothing_constraint.h"

#include "base/settings.h"
#include "improve/smoothing.h"
#include "store/nodes.h"

void save_constrained_positions() {
    node_pool.for_each([](Node& n) {
        if ((n.flags & FIXED_FOR_SMOOTHING) || !(n.flags & NODE_CONSTRAINED)) return;
        n.saved_x = n.x;
        n.saved_y = n.y;
    });
}

void apply_constraint(Node& n) {
    if (!(n.flags & NODE_CONSTRAINED)) return;
    double dx = n.x - n.saved_x;
    double dy = n.y - n.saved_y;
    double s = dx * dx + dy * dy;
    double r2 = settings.constraint_factor * n.size;
    if (s > r2) {
        n.x = n.saved_x + r2 / s * dx;
        n.y = n.saved_y + r2 / s * dy;
    }
}
