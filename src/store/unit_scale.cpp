// The power-of-two scale of the geometry, in and out.
#include "store/unit_scale.h"

#include <algorithm>
#include <cmath>

#include "store/nodes.h"
#include "store/sides.h"

namespace {

// Geometry at least this large and smaller than the largest is meshed as it is.
constexpr double SMALLEST_UNSCALED_EXTENT = 0.0625;  // 2^-4
constexpr double LARGEST_UNSCALED_EXTENT = 1024;     // 2^10, itself scaled

int exponent = 0;

}  // namespace

int wanted_unit_exponent() {
    NodeBox box = live_node_box();
    double extent = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    if (!(extent > 0) || !std::isfinite(extent)) return 0;
    if (extent >= SMALLEST_UNSCALED_EXTENT && extent < LARGEST_UNSCALED_EXTENT) return 0;
    // extent = m * 2^e with 0.5 <= m < 1, so extent * 2^(1 - e) lies in [1, 2).
    int e = 0;
    std::frexp(extent, &e);
    return 1 - e;
}

void apply_unit_scale(int k) {
    exponent = k;
    node_pool.for_each([](Node& n) {
        n.x = length_in(n.x);
        n.y = length_in(n.y);
        n.size = length_in(n.size);
    });
    side_pool.for_each([](ContourSide& s) { s.radius = length_in(s.radius); });
}

double length_in(double input) { return std::ldexp(input, exponent); }
double length_out(double length) { return std::ldexp(length, -exponent); }
double area_out(double area) { return std::ldexp(area, -2 * exponent); }

void reset_unit_scale() { exponent = 0; }
