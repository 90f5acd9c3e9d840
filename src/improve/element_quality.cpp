#include "improve/element_quality.h"

#include <cmath>

namespace {

constexpr double UNUSABLE = -1;

// Sine of the angle at o from the side towards `next` to the side towards
// `prev`: positive when the corner turns counter-clockwise.
double corner_sine(const Node& prev, const Node& o, const Node& next) {
    double ux = next.x - o.x, uy = next.y - o.y;
    double vx = prev.x - o.x, vy = prev.y - o.y;
    double lengths = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    double sine = (ux * vy - uy * vx) / lengths;
    return std::isfinite(sine) ? sine : UNUSABLE;
}

}  // namespace

double quad_quality(const Node* const corners[4]) {
    double worst = 1;
    for (int32_t k = 0; k < 4; ++k) {
        double s = corner_sine(*corners[(k + 3) % 4], *corners[k], *corners[(k + 1) % 4]);
        if (s < worst) worst = s;
    }
    return worst;
}

double element_quality(const Element& e) { return quad_quality(e.nodes); }

double star_quality(const Node& n) {
    double worst = 1;
    for (int32_t i = 0; i < n.element_count; ++i) {
        const Element& e = *n.elements[i];
        if (e.flags & ELEM_DELETED) continue;
        double q = element_quality(e);
        if (q < worst) worst = q;
    }
    return worst;
}
