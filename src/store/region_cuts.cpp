// Straight cuts that join holes to the loop around them.
#include "store/region_cuts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>

#include "store/geometry_ops.h"
#include "store/nodes.h"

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

// Only the best cuts of a hole, one by one, are paired.
constexpr std::size_t CUTS_PAIRED = 24;
// A corner's cuts are sought among its nearest ends first, among all only
// when those give no split.
constexpr std::size_t NEAREST_ENDS = 8;

// A cut from a hole corner to an outer corner, or to a foot on the outer
// side that starts there.
struct Cut {
    std::size_t hole_corner;
    std::size_t outer_corner;
    Node* foot;  // null for a cut to the corner itself
    double t;    // of the foot along the side
    double cost;
};

struct Workspace {
    const Region& region;
    std::vector<LoopEdge> outer;
    std::vector<std::vector<LoopEdge>> holes;
    double tolerance;
    std::deque<Node> feet;  // of the cuts considered; moved to the pool when chosen
};

double angle_between(const Point& u, const Point& v) {
    return std::acos(std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0));
}

Point unit(const Point& from, const Point& to) {
    double dx = to.x - from.x, dy = to.y - from.y;
    double L = std::hypot(dx, dy);
    return Point{dx / L, dy / L};
}

// The least angle between the cut leaving corner i towards `towards` and
// the corner's two sides.
double angle_at_corner(const std::vector<LoopEdge>& loop, std::size_t i, const Point& towards) {
    const LoopEdge& out = loop[i];
    const LoopEdge& in = loop[(i + loop.size() - 1) % loop.size()];
    Point u = unit(out.a, towards);
    return std::min(angle_between(u, edge_direction_at(out, false)), angle_between(u, edge_direction_at(in, true)));
}

double angle_at_foot(const LoopEdge& side, const Point& foot, const Point& towards) {
    Point u = unit(foot, towards);
    return std::min(angle_between(u, unit(foot, side.b)), angle_between(u, unit(foot, side.a)));
}

// Length over the sine of the least angle: short cuts square to the sides.
double cut_cost(const Point& p, const Point& q, double angle) {
    double s = std::sin(std::clamp(angle, 1e-3, PI / 2));
    return std::hypot(q.x - p.x, q.y - p.y) / s;
}

constexpr std::size_t NO_SIDE = static_cast<std::size_t>(-1);

bool clear_of(const std::vector<LoopEdge>& loop, const Point& p, const Point& q, double tolerance,
              std::size_t ending_on = NO_SIDE) {
    for (std::size_t k = 0; k < loop.size(); ++k)
        if (k != ending_on && cut_meets_edge(p, q, loop[k], tolerance)) return false;
    return true;
}

// A cut from p to q lies in the region when it meets no side (but the outer
// side its foot q is on) and its middle is inside the outer loop and outside
// every hole.
bool cut_in_region(const Workspace& w, const Point& p, const Point& q, std::size_t foot_side = NO_SIDE) {
    if (!(std::hypot(q.x - p.x, q.y - p.y) > w.tolerance)) return false;
    if (!clear_of(w.outer, p, q, w.tolerance, foot_side)) return false;
    for (const auto& h : w.holes)
        if (!clear_of(h, p, q, w.tolerance)) return false;
    Point mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
    if (point_in_loop(mid, w.outer, w.tolerance) != LOOP_INSIDE) return false;
    for (const auto& h : w.holes)
        if (point_in_loop(mid, h, w.tolerance) != LOOP_OUTSIDE) return false;
    return true;
}

// Where a cut from p may end: outer corner j itself, or the foot of the
// perpendicular from p on the splittable side that starts there when it
// lies inside the side at least half its size from either end.
struct End {
    std::size_t corner;
    bool foot;
    Point at;
    double t;
    double size;
    double distance;
};

std::vector<End> ends_from(const Workspace& w, const Point& p) {
    std::vector<End> ends;
    const CornerLoop& outer = w.region.outer;
    for (std::size_t j = 0; j < outer.size(); ++j) {
        const Node& a = *outer[j].vertex;
        ends.push_back(End{j, false, a, 0, a.size, std::hypot(a.x - p.x, a.y - p.y)});
        if (!outer[j].splittable) continue;
        const Node& b = *outer[(j + 1) % outer.size()].vertex;
        double dx = b.x - a.x, dy = b.y - a.y;
        double L2 = dx * dx + dy * dy;
        if (!(L2 > 0)) continue;
        double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / L2;
        double L = std::sqrt(L2);
        double size = a.size + (b.size - a.size) * t;
        if (!(t * L >= size / 2 && (1 - t) * L >= size / 2)) continue;
        Point f{a.x + dx * t, a.y + dy * t};
        ends.push_back(End{j, true, f, t, size, std::hypot(f.x - p.x, f.y - p.y)});
    }
    return ends;
}

// The foot as a vertex node of its side's code.
Node* foot_node(Workspace& w, const End& e) {
    const RegionCorner& c = w.region.outer[e.corner];
    Node foot = *c.vertex;
    foot.x = e.at.x;
    foot.y = e.at.y;
    foot.size = e.size;
    foot.flags = (foot.flags & ~NODE_CODE_MASK) | (c.code << 8);
    w.feet.push_back(foot);
    return &w.feet.back();
}

// The cuts from the hole's corners, each to one of the `nearest` ends
// closest to it, the best first.
std::vector<Cut> cuts_of_hole(Workspace& w, std::size_t h, std::size_t nearest) {
    std::vector<Cut> cuts;
    const std::vector<LoopEdge>& hole = w.holes[h];
    for (std::size_t i = 0; i < hole.size(); ++i) {
        const Point& p = hole[i].a;
        std::vector<End> ends = ends_from(w, p);
        std::stable_sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.distance < b.distance; });
        if (ends.size() > nearest) ends.resize(nearest);
        for (const End& e : ends) {
            if (!cut_in_region(w, p, e.at, e.foot ? e.corner : NO_SIDE)) continue;
            double at_end = e.foot ? angle_at_foot(w.outer[e.corner], e.at, p) : angle_at_corner(w.outer, e.corner, p);
            double angle = std::min(angle_at_corner(hole, i, e.at), at_end);
            cuts.push_back(Cut{i, e.corner, e.foot ? foot_node(w, e) : nullptr, e.t, cut_cost(p, e.at, angle)});
        }
    }
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.cost < b.cost; });
    if (cuts.size() > CUTS_PAIRED) cuts.resize(CUTS_PAIRED);
    return cuts;
}

const Point& cut_end(const Workspace& w, const Cut& c) {
    return c.foot ? *c.foot : *w.region.outer[c.outer_corner].vertex;
}

// Feet closer than half their size would make a side too short.
bool same_end(const Cut& a, const Cut& b) {
    if (a.outer_corner != b.outer_corner || !a.foot != !b.foot) return false;
    return !a.foot || std::hypot(a.foot->x - b.foot->x, a.foot->y - b.foot->y) < std::min(a.foot->size, b.foot->size) / 2;
}

RegionCorner cut_corner(const RegionCorner& c) {
    return RegionCorner{c.vertex, c.own, 0, false, 0, nullptr, false, false, true};
}

// The outer loop with the cuts' feet put in, and where each cut ends in it.
CornerLoop with_feet(const CornerLoop& outer, const Cut& c1, const Cut& c2, std::size_t& e1, std::size_t& e2) {
    CornerLoop loop;
    for (std::size_t j = 0; j < outer.size(); ++j) {
        if (!c1.foot && c1.outer_corner == j) e1 = loop.size();
        if (!c2.foot && c2.outer_corner == j) e2 = loop.size();
        loop.push_back(outer[j]);
        const Cut* on_side[2] = {c1.foot && c1.outer_corner == j ? &c1 : nullptr,
                                 c2.foot && c2.outer_corner == j ? &c2 : nullptr};
        if (on_side[0] && on_side[1] && on_side[1]->t < on_side[0]->t) std::swap(on_side[0], on_side[1]);
        for (const Cut* c : on_side) {
            if (!c) continue;
            (c == &c1 ? e1 : e2) = loop.size();
            RegionCorner half = outer[j];
            half.vertex = c->foot;
            half.side = nullptr;
            loop.push_back(half);
        }
    }
    return loop;
}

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
    Node* feet[2];
};

// The best split of the region around hole h, if any: both parts
// counter-clockwise, their areas adding up to the outer loop's less the
// hole's.
bool best_split(Workspace& w, std::size_t h, std::size_t nearest, Split& best) {
    const Region& r = w.region;
    double area = loop_signed_area(w.outer) + loop_signed_area(w.holes[h]);
    std::vector<Cut> cuts = cuts_of_hole(w, h, nearest);
    const CornerLoop& hole = r.holes[h];
    bool found = false;
    for (std::size_t a = 0; a < cuts.size(); ++a)
        for (std::size_t b = a + 1; b < cuts.size(); ++b) {
            const Cut& c1 = cuts[a];
            const Cut& c2 = cuts[b];
            if (c1.hole_corner == c2.hole_corner || same_end(c1, c2)) continue;
            if (cut_meets_edge(*hole[c2.hole_corner].vertex, cut_end(w, c2),
                               LoopEdge{*hole[c1.hole_corner].vertex, cut_end(w, c1), false, 0}, w.tolerance))
                continue;
            std::size_t e1 = 0, e2 = 0;
            CornerLoop outer = with_feet(r.outer, c1, c2, e1, e2);
            Split s{part_between(outer, hole, e1, e2, c1.hole_corner, c2.hole_corner),
                    part_between(outer, hole, e2, e1, c2.hole_corner, c1.hole_corner), 0, {c1.foot, c2.foot}};
            double A1 = loop_signed_area(corner_edges(s.first));
            double A2 = loop_signed_area(corner_edges(s.second));
            if (!(A1 > 0 && A2 > 0) || std::fabs(A1 + A2 - area) > 1e-6 * std::fabs(area)) continue;
            s.cost = (c1.cost + c2.cost) * (1 + std::fabs(A1 - A2) / (A1 + A2));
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

// The chosen split's feet become nodes of the pool.
void keep_feet(Split& s) {
    for (Node* foot : s.feet) {
        if (!foot) continue;
        Node* kept = new_node();
        int32_t number = kept->number;
        *kept = *foot;
        kept->number = number;
        for (CornerLoop* part : {&s.first, &s.second})
            for (RegionCorner& c : *part)
                if (c.vertex == foot) c.vertex = kept;
    }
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
        Workspace w{r, corner_edges(r.outer), {}, tolerance, {}};
        for (const CornerLoop& h : r.holes) w.holes.push_back(corner_edges(h));
        Split best{};
        bool found = false;
        std::size_t chosen = 0;
        for (std::size_t h = 0; h < r.holes.size(); ++h) {
            Split s{};
            if ((best_split(w, h, NEAREST_ENDS, s) || best_split(w, h, static_cast<std::size_t>(-1), s)) &&
                (!found || s.cost < best.cost)) {
                best = std::move(s);
                chosen = h;
                found = true;
            }
        }
        if (!found) return false;
        keep_feet(best);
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
