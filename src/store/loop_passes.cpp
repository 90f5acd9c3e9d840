// Loops crossing at a point where both pass.
#include "store/loop_passes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "store/geometry_ops.h"
#include "store/plane_cell.h"
#include "store/side_curve.h"

namespace {

// Directions closer than this (radians) count as one.
constexpr double SAME_DIRECTION = 3.725290298461914e-09;  // 2^-28

// Angle of direction d after direction from, in [0, 2 pi); 0 for one within
// SAME_DIRECTION of it (either way round).
double turn(const Point& from, const Point& d) {
    double a = std::atan2(from.x * d.y - from.y * d.x, from.x * d.x + from.y * d.y);
    if (std::fabs(a) < SAME_DIRECTION) return 0;
    return a < 0 ? a + TWO_PI : a;
}

// p's two directions split the turn about the point in two; q crosses p
// where its two lie strictly in different parts.
bool interleave(const LoopPass& p, const LoopPass& q) {
    double split = turn(p.back, p.ahead);
    double x = turn(p.back, q.back), y = turn(p.back, q.ahead);
    auto on_edge = [split](double t) { return t == 0 || std::fabs(t - split) < SAME_DIRECTION; };
    if (on_edge(x) || on_edge(y)) return false;
    return (x < split) != (y < split);
}

bool before(const SidePlace& a, const SidePlace& b) {
    return a.domain != b.domain ? a.domain < b.domain : a.side < b.side;
}

}  // namespace

bool crossing_passes(const std::vector<LoopPass>& passes, double tol, SidePlace& first, SidePlace& second,
                     Point& at) {
    // Cells at least twice as wide as a "same point", so that passes at one
    // point lie in one cell or in neighbours.
    double per_unit = 1 / (2 * std::max(tol, EPS));
    std::unordered_map<PlaneCell, std::vector<std::size_t>, PlaneCellHash> cells;
    auto cell_of = [per_unit](const Point& p) { return plane_cell(p, per_unit); };
    for (std::size_t k = 0; k < passes.size(); ++k) cells[cell_of(passes[k].at)].push_back(k);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const LoopPass& p = passes[i];
        PlaneCell c = cell_of(p.at);
        for (double dx = -1; dx <= 1; ++dx)
            for (double dy = -1; dy <= 1; ++dy) {
                auto found = cells.find(PlaneCell{c.x + dx, c.y + dy});
                if (found == cells.end()) continue;
                for (std::size_t j : found->second) {
                    const LoopPass& q = passes[j];
                    if (j <= i || q.side.domain == p.side.domain || !same_point(p.at, q.at, tol)) continue;
                    if (!interleave(p, q)) continue;
                    bool in_order = before(p.side, q.side);
                    first = in_order ? p.side : q.side;
                    second = in_order ? q.side : p.side;
                    at = p.at;
                    return true;
                }
            }
    }
    return false;
}
