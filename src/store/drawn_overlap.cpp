// Overlaps of the drawn domains, from their sides' middles.
//
// Why this is exact: after the examination and the splits two loops meet
// only at common vertices and along common whole sides, so each side of
// loop B not shared with loop A lies, but for its ends, wholly inside A or
// wholly outside it, and its middle tells which. If the regions of A and B
// overlap, either the boundary of one passes inside the other, and then so
// does the middle of one of its sides, or neither does, and then each
// region holds the other: the loops are one curve and every side is shared.
// Run counter-clockwise, two loops sharing a side the same way have their
// regions on the same side of it, so the shared side tells that case; a
// side shared the opposite way, as neighbours share it, tells nothing, and
// its middle lies on the other loop, not inside. A loop strictly
// inside another is nested as holes and inclusions are, and its region is
// taken out of the outer one's: that pair is exempt.
#include "store/drawn_overlap.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "store/blocks.h"
#include "store/box_sweep.h"
#include "store/drawn_nesting.h"
#include "store/side_curve.h"

namespace {

struct Loops {
    std::vector<DrawnLoop> loops;
    std::vector<std::vector<Point>> middles;  // of each loop's sides, on arcs
    double tol;                               // of lying on a loop
    double nesting_tol;
};

// The edge's middle; an arc the examination takes as its chord becomes
// that chord.
Point middle(LoopEdge& e, double flat_below) {
    SideCurve c = side_curve(e.a, e.b, e.arc ? e.radius : 0, flat_below);
    e.arc = c.arc;
    return curve_midpoint(c, c.a, c.b);
}

// Pairs (later, earlier) of loops whose boxes, widened by tol, overlap, in
// that order.
std::vector<std::pair<uint32_t, uint32_t>> box_pairs(const std::vector<DrawnLoop>& loops, double tol) {
    std::size_t n = loops.size();
    std::vector<double> xlo(n), xhi(n), ylo(n), yhi(n);
    for (std::size_t k = 0; k < n; ++k) {
        const DrawnLoop& l = loops[k];
        xlo[k] = l.xmin - l.reach - tol;
        xhi[k] = l.xmax + l.reach + tol;
        ylo[k] = l.ymin - l.reach - tol;
        yhi[k] = l.ymax + l.reach + tol;
    }
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    sweep_boxes(std::move(xlo), std::move(xhi), std::move(ylo), std::move(yhi), [&pairs](std::size_t i, std::size_t j) {
        pairs.push_back({static_cast<uint32_t>(j), static_cast<uint32_t>(i)});
        return false;
    });
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Whether loop o has side k of loop s, run the same way once both run
// counter-clockwise.
bool shared_the_same_way(const Loops& all, uint32_t s, uint32_t k, uint32_t o) {
    const DrawnLoop& a = all.loops[s];
    const DrawnLoop& b = all.loops[o];
    const LoopEdge& e = a.edges[k];
    bool turned = (a.area < 0) != (b.area < 0);
    for (std::size_t m = 0; m < b.edges.size(); ++m) {
        const LoopEdge& f = b.edges[m];
        const Point& start = turned ? f.b : f.a;
        const Point& end = turned ? f.a : f.b;
        if (same_point(e.a, start, all.tol) && same_point(e.b, end, all.tol) &&
            same_point(all.middles[s][k], all.middles[o][m], all.tol))
            return true;
    }
    return false;
}

// The first side of s whose middle lies inside o; the sides lying on o
// are added to `on`.
bool middle_inside(const Loops& all, uint32_t s, uint32_t o, DrawnOverlap& found, std::vector<uint32_t>* on) {
    const std::vector<Point>& middles = all.middles[s];
    for (uint32_t k = 0; k < middles.size(); ++k) {
        int where = point_in_loop(middles[k], all.loops[o].edges, all.tol);
        if (where == LOOP_INSIDE) {
            found = {true, {s, k}, o, middles[k]};
            return true;
        }
        if (where == LOOP_ON && on) on->push_back(k);
    }
    return false;
}

// Loop j against the earlier loop i.
DrawnOverlap pair_overlap(const Loops& all, uint32_t j, uint32_t i) {
    DrawnOverlap found;
    std::vector<uint32_t> on;
    if (middle_inside(all, j, i, found, &on) || middle_inside(all, i, j, found, nullptr)) {
        const DrawnLoop& a = all.loops[j];
        const DrawnLoop& b = all.loops[i];
        if (strictly_inside(a, b, all.nesting_tol) || strictly_inside(b, a, all.nesting_tol)) return {};
        return found;
    }
    for (uint32_t k : on)
        if (shared_the_same_way(all, j, k, i)) return {true, {j, k}, i, all.middles[j][k]};
    return {};
}

}  // namespace

DrawnOverlap find_drawn_overlap() {
    Loops all;
    DrawnTolerances t = drawn_tolerances();
    bool clockwise = false;
    for (uint32_t i = 0; i < domain_count(); ++i) {
        all.loops.push_back(drawn_loop(domain_table[i]));
        clockwise = clockwise || all.loops.back().area < 0;
        std::vector<Point> middles;
        for (LoopEdge& e : all.loops.back().edges) middles.push_back(middle(e, t.flat_below));
        all.middles.push_back(std::move(middles));
    }
    // Over twice the examination's: the middles of sides whose ends it
    // takes as one lie on each other's sides.
    all.tol = 4 * t.point;
    all.nesting_tol = nesting_tolerance(all.loops);
    // Only a clockwise loop can be a hole.
    if (clockwise) assign_roles(all.loops, all.nesting_tol);
    for (auto [j, i] : box_pairs(all.loops, all.tol)) {
        if (all.loops[j].role == Role::Hole || all.loops[i].role == Role::Hole) continue;
        DrawnOverlap o = pair_overlap(all, j, i);
        if (o.found) return o;
    }
    return {};
}
