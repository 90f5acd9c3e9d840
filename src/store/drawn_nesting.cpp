// Areas, boxes and nesting of the drawn loops.
#include "store/drawn_nesting.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Far below any side's length, far above rounding, for any scale.
constexpr double RELATIVE_TOLERANCE = 1e-9;

}  // namespace

DrawnLoop drawn_loop(const Domain& d) {
    DrawnLoop l{{}, 0, 1e300, -1e300, 1e300, -1e300, 0, Role::Free, -1};
    for (uint32_t k = 0; k < d.side_count; ++k) {
        const ContourSide& s = *d.sides[k];
        bool arc = s.kind == SIDE_ARC;
        l.edges.push_back(LoopEdge{*s.start, *s.end, arc, s.radius});
        l.xmin = std::min(l.xmin, s.start->x);
        l.xmax = std::max(l.xmax, s.start->x);
        l.ymin = std::min(l.ymin, s.start->y);
        l.ymax = std::max(l.ymax, s.start->y);
        if (arc) l.reach = std::max(l.reach, 2 * std::fabs(s.radius));
    }
    l.area = loop_signed_area(l.edges);
    return l;
}

double nesting_tolerance(const std::vector<DrawnLoop>& loops) {
    double extent = 0;
    for (const DrawnLoop& l : loops)
        extent = std::max({extent, std::fabs(l.xmin), std::fabs(l.xmax), std::fabs(l.ymin), std::fabs(l.ymax)});
    return RELATIVE_TOLERANCE * std::max(1e-300, extent);
}

bool strictly_inside(const DrawnLoop& a, const DrawnLoop& b, double tolerance) {
    if (!(std::fabs(a.area) < std::fabs(b.area))) return false;
    if (a.xmin < b.xmin - b.reach || a.xmax > b.xmax + b.reach || a.ymin < b.ymin - b.reach ||
        a.ymax > b.ymax + b.reach)
        return false;
    for (const LoopEdge& e : a.edges)
        if (point_in_loop(e.a, b.edges, tolerance) != LOOP_INSIDE) return false;
    for (const LoopEdge& e : b.edges)
        if (point_in_loop(e.a, a.edges, tolerance) != LOOP_OUTSIDE) return false;
    return true;
}

// Larger loops first, so that a loop's owner has its role before it.
void assign_roles(std::vector<DrawnLoop>& loops, double tolerance) {
    std::vector<int> order(loops.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return std::fabs(loops[a].area) > std::fabs(loops[b].area); });
    for (std::size_t k = 0; k < order.size(); ++k) {
        DrawnLoop& l = loops[order[k]];
        if (l.area == 0) continue;
        int innermost = -1;
        for (std::size_t m = 0; m < k; ++m) {
            int j = order[m];
            if (strictly_inside(l, loops[j], tolerance) &&
                (innermost < 0 || std::fabs(loops[j].area) < std::fabs(loops[innermost].area)))
                innermost = j;
        }
        // A loop in a hole lies in no domain.
        if (innermost < 0 || loops[innermost].role == Role::Hole) continue;
        l.role = l.area < 0 ? Role::Hole : Role::Inclusion;
        l.owner = innermost;
    }
}
