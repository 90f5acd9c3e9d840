// Straight cuts that join holes to the loop around them.
#include "store/region_cuts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "store/geometry_ops.h"

std::vector<LoopEdge> corner_edges(const CornerLoop& loop) {
    std::vector<LoopEdge> edges;
    edges.reserve(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const RegionCorner& c = loop[i];
        const RegionCorner& n = loop[(i + 1) % loop.size()];
        edges.push_back(LoopEdge{*c.vertex, *n.vertex, c.arc, c.radius});
    }
    return edges;
}

namespace {

// Cuts meeting a side at less than this (about 12 degrees) make thin parts.
constexpr double MIN_CUT_ANGLE = 0.2;
// Only the shortest cuts of a hole are paired.
constexpr std::size_t CUTS_PAIRED = 24;

struct Cut {
    std::size_t hole_corner;
    std::size_t outer_corner;
    double length;
    bool sharp;  // meets a side at less than MIN_CUT_ANGLE
};

struct Workspace {
    const std::vector<LoopEdge>& outer;
    const std::vector<std::vector<LoopEdge>>& holes;
    double tolerance;
};

double angle_between(const Point& u, const Point& v) {
    double c = std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0);
    return std::acos(c);
}

// Whether the cut leaves corner i of the loop at less than MIN_CUT_ANGLE to
// either of its sides.
bool sharp_at(const std::vector<LoopEdge>& loop, std::size_t i, const Point& towards) {
    const LoopEdge& out = loop[i];
    const LoopEdge& in = loop[(i + loop.size() - 1) % loop.size()];
    double dx = towards.x - out.a.x, dy = towards.y - out.a.y;
    double L = std::hypot(dx, dy);
    Point u{dx / L, dy / L};
    return angle_between(u, edge_direction_at(out, false)) < MIN_CUT_ANGLE ||
           angle_between(u, edge_direction_at(in, true)) < MIN_CUT_ANGLE;
}

bool clear_of(const std::vector<LoopEdge>& loop, const Point& p, const Point& q, double tolerance) {
    for (const LoopEdge& e : loop)
        if (cut_meets_edge(p, q, e, tolerance)) return false;
    return true;
}

// A cut from p to q lies in the region when it meets no side and its middle
// is inside the outer loop and outside every hole.
bool cut_in_region(const Workspace& w, const Point& p, const Point& q) {
    if (!(std::hypot(q.x - p.x, q.y - p.y) > w.tolerance)) return false;
    if (!clear_of(w.outer, p, q, w.tolerance)) return false;
    for (const auto& h : w.holes)
        if (!clear_of(h, p, q, w.tolerance)) return false;
    Point mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
    if (point_in_loop(mid, w.outer, w.tolerance) != LOOP_INSIDE) return false;
    for (const auto& h : w.holes)
        if (point_in_loop(mid, h, w.tolerance) != LOOP_OUTSIDE) return false;
    return true;
}

std::vector<Cut> cuts_of_hole(const Workspace& w, std::size_t h) {
    std::vector<Cut> cuts;
    const std::vector<LoopEdge>& hole = w.holes[h];
    for (std::size_t i = 0; i < hole.size(); ++i)
        for (std::size_t j = 0; j < w.outer.size(); ++j) {
            const Point& p = hole[i].a;
            const Point& q = w.outer[j].a;
            if (!cut_in_region(w, p, q)) continue;
            bool sharp = sharp_at(hole, i, q) || sharp_at(w.outer, j, p);
            cuts.push_back(Cut{i, j, std::hypot(q.x - p.x, q.y - p.y), sharp});
        }
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.length < b.length; });
    if (cuts.size() > CUTS_PAIRED) cuts.resize(CUTS_PAIRED);
    return cuts;
}

RegionCorner cut_corner(const RegionCorner& c) { return RegionCorner{c.vertex, c.own, 0, false, 0, nullptr, false}; }

// The part bounded by the outer loop from corner j1 to j2, the cut to hole
// corner i2, the hole from i2 to i1 and the cut back to j1.
CornerLoop part_between(const CornerLoop& outer, const CornerLoop& hole, std::size_t j1, std::size_t j2,
                        std::size_t i1, std::size_t i2) {
    CornerLoop part;
    for (std::size_t j = j1; j != j2; j = (j + 1) % outer.size()) part.push_back(outer[j]);
    part.push_back(cut_corner(outer[j2]));
    for (std::size_t i = i2; i != i1; i = (i + 1) % hole.size()) part.push_back(hole[i]);
    part.push_back(cut_corner(hole[i1]));
    return part;
}

struct Split {
    CornerLoop first, second;
    double cost;
};

// The best split of the region around hole h, if any: both parts
// counter-clockwise, their areas adding up to the outer loop's less the
// hole's.
bool best_split(const Region& r, const Workspace& w, std::size_t h, Split& best) {
    double area = loop_signed_area(w.outer) + loop_signed_area(w.holes[h]);
    std::vector<Cut> cuts = cuts_of_hole(w, h);
    const CornerLoop& hole = r.holes[h];
    bool found = false;
    for (std::size_t a = 0; a < cuts.size(); ++a)
        for (std::size_t b = a + 1; b < cuts.size(); ++b) {
            const Cut& c1 = cuts[a];
            const Cut& c2 = cuts[b];
            if (c1.hole_corner == c2.hole_corner || c1.outer_corner == c2.outer_corner) continue;
            const Point& p1 = *hole[c1.hole_corner].vertex;
            const Point& q1 = *r.outer[c1.outer_corner].vertex;
            if (cut_meets_edge(*hole[c2.hole_corner].vertex, *r.outer[c2.outer_corner].vertex,
                               LoopEdge{p1, q1, false, 0}, w.tolerance))
                continue;
            Split s{part_between(r.outer, hole, c1.outer_corner, c2.outer_corner, c1.hole_corner, c2.hole_corner),
                    part_between(r.outer, hole, c2.outer_corner, c1.outer_corner, c2.hole_corner, c1.hole_corner), 0};
            double A1 = loop_signed_area(corner_edges(s.first));
            double A2 = loop_signed_area(corner_edges(s.second));
            if (!(A1 > 0 && A2 > 0) || std::fabs(A1 + A2 - area) > 1e-6 * std::fabs(area)) continue;
            double imbalance = std::fabs(A1 - A2) / (A1 + A2);
            double sharp = (c1.sharp ? 1 : 0) + (c2.sharp ? 1 : 0);
            s.cost = (c1.length + c2.length) * (1 + imbalance) * (1 + sharp);
            if (!found || s.cost < best.cost) {
                best = std::move(s);
                found = true;
            }
        }
    return found;
}

// Whether the hole lies in the part: its first corner does.
bool hole_in(const CornerLoop& hole, const CornerLoop& part, double tolerance) {
    return point_in_loop(*hole[0].vertex, corner_edges(part), tolerance) == LOOP_INSIDE;
}

}  // namespace

bool cut_region(const Region& region, double tolerance, std::vector<CornerLoop>& parts) {
    std::vector<Region> pending{region};
    while (!pending.empty()) {
        Region r = std::move(pending.back());
        pending.pop_back();
        if (r.holes.empty()) {
            parts.push_back(std::move(r.outer));
            continue;
        }
        std::vector<LoopEdge> outer = corner_edges(r.outer);
        std::vector<std::vector<LoopEdge>> holes;
        for (const CornerLoop& h : r.holes) holes.push_back(corner_edges(h));
        Workspace w{outer, holes, tolerance};
        Split best{};
        bool found = false;
        std::size_t chosen = 0;
        for (std::size_t h = 0; h < r.holes.size(); ++h) {
            Split s{};
            if (best_split(r, w, h, s) && (!found || s.cost < best.cost)) {
                best = std::move(s);
                chosen = h;
                found = true;
            }
        }
        if (!found) return false;
        Region first{std::move(best.first), {}}, second{std::move(best.second), {}};
        for (std::size_t h = 0; h < r.holes.size(); ++h) {
            if (h == chosen) continue;
            (hole_in(r.holes[h], first.outer, tolerance) ? first : second).holes.push_back(r.holes[h]);
        }
        // The second part is cut after the first, so parts come out in order.
        pending.push_back(std::move(second));
        pending.push_back(std::move(first));
    }
    return true;
}
