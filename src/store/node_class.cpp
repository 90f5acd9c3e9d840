// A node's split weight and angle class.
#include "store/node_class.h"

// Rates a node as a split-line end and sorts its angle into classes, using fixed thresholds in
// radians.
double split_weight(const Node& n) {
    // The factor is 1.5/pi, so wide means above 120 degrees, give or take rounding.
    bool wide = n.angle * 0.47746482927568606 > 0.9999999962747097;
    if (n.flags & (NODE_CONTOUR | NODE_LAYER)) {
        if (wide) return (n.flags & NODE_REFLEX) ? -1.0 : 0.0;
        return 20.0;
    }
    if (n.flags & NODE_OPEN) return wide ? 5.0 : 18.0;
    // Degree 3 gives case 4, the lowest weight here, 5.
    switch (n.degree + 1) {
        case 3: return 7.0;
        case 4: return 5.0;
        case 5: return 9.0;
        case 6: return 12.0;
        default: return 18.0;
    }
}

void classify_angle(Node& n) {
    // Clearing all four bits first leaves exactly one set afterwards.
    n.flags &= ~NODE_ANGLE_CLASSES;
    if (n.angle < 2.0943951023931953)
        n.flags |= NODE_ANGLE_LT120;
    else if (n.angle < 3.6651914291880923)
        n.flags |= NODE_ANGLE_LT210;
    else if (n.angle < 5.585053606381854)
        n.flags |= NODE_ANGLE_LT320;
    else
        n.flags |= NODE_ANGLE_GE320;
}
