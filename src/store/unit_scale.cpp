#include "store/unit_scale.h"

#include <algorithm>
#include <cmath>

#include "store/nodes.h"
#include "store/sides.h"

namespace {

// Geometry at least this large is meshed as it is.
constexpr double SMALLEST_UNSCALED_EXTENT = 0.0625;  // 2^-4

int exponent = 0;

}  // namespace

void choose_unit_scale() {
    NodeBox box = live_node_box();
    double extent = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    if (!(extent > 0 && extent < SMALLEST_UNSCALED_EXTENT)) return;
    // extent = m * 2^e with 0.5 <= m < 1, so extent * 2^(1 - e) lies in [1, 2).
    int e = 0;
    std::frexp(extent, &e);
    exponent = 1 - e;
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
