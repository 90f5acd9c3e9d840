// Faults and meetings of the drawn loops.
#include "store/drawn_loops.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "store/blocks.h"
#include "store/box_sweep.h"
#include "store/loop_passes.h"
#include "store/side_curve.h"

namespace {

// An arc bulging less than this fraction of the extent is taken as its
// chord when sides are tested against each other.
constexpr double FLAT_FRACTION = 9.5367431640625e-07;  // 2^-20
constexpr double TOLERANCE_FRACTION = 3.725290298461914e-09;  // 2^-28

struct Sides {
    std::vector<const ContourSide*> sides;
    std::vector<SideCurve> curves;
    std::vector<SidePlace> places;
    std::vector<uint32_t> counts;  // sides of each domain
};

double extent() {
    double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
    for (uint32_t i = 0; i < domain_count(); ++i) {
        Domain& d = domain_table[i];
        for (uint32_t k = 0; k < d.side_count; ++k) {
            const Node& v = *d.sides[k]->start;
            xmin = std::min(xmin, v.x);
            xmax = std::max(xmax, v.x);
            ymin = std::min(ymin, v.y);
            ymax = std::max(ymax, v.y);
        }
    }
    double e = std::max(xmax - xmin, ymax - ymin);
    return std::isfinite(e) ? e : 0;
}

Sides drawn_sides(double flat_below) {
    Sides all;
    for (uint32_t i = 0; i < domain_count(); ++i) {
        Domain& d = domain_table[i];
        all.counts.push_back(d.side_count);
        for (uint32_t k = 0; k < d.side_count; ++k) {
            const ContourSide& s = *d.sides[k];
            double radius = s.kind == SIDE_ARC ? s.radius : 0;
            all.sides.push_back(&s);
            all.curves.push_back(side_curve(*s.start, *s.end, radius, flat_below));
            all.places.push_back({i, k});
        }
    }
    return all;
}

// The faults a loop has on its own, before its sides are paired.
DrawnFault loop_fault(const Sides& all, double tol) {
    std::size_t at = 0;
    for (uint32_t i = 0; i < all.counts.size(); ++i) {
        uint32_t n = all.counts[i];
        const Domain& d = *domain_table.entries[i];
        if (n == 1) return {LoopFault::OneVertex, {i, 0}, {i, 0}, *d.first};
        if (n == 2 && d.sides[0]->kind == SIDE_LINE && d.sides[1]->kind == SIDE_LINE)
            return {LoopFault::TwoStraightSides, {i, 0}, {i, 1}, *d.first};
        for (uint32_t k = 0; k < n; ++k) {
            const SideCurve& c = all.curves[at + k];
            if (same_point(c.a, c.b, tol)) return {LoopFault::ZeroLength, {i, k}, {i, k}, c.a};
        }
        at += n;
    }
    return {};
}

// The vertex where side v follows side u of the same loop, if it does.
const Point* joint(const Sides& all, const SidePlace& u, const SidePlace& v, const SideCurve& cu) {
    uint32_t n = all.counts[u.domain];
    if (v.side == (u.side + 1) % n) return &cu.b;
    return nullptr;
}

class Pairing {
public:
    Pairing(const Sides& all, double tol) : all_(all), tol_(tol) {}

    // Tests sides i < j; true once a fault is found.
    bool test(std::size_t i, std::size_t j);

    DrawnFault fault;
    std::vector<SideSplit> splits;

private:
    bool fail(LoopFault kind, std::size_t i, std::size_t j, const Point& at) {
        fault = {kind, all_.places[i], all_.places[j], at};
        return true;
    }
    // Side `inside` is met at m by the end of side `by` there.
    void split(std::size_t inside, std::size_t by, const Point& m) {
        const ContourSide& s = *all_.sides[by];
        const Node& end = same_point(m, *s.start, tol_) ? *s.start : *s.end;
        splits.push_back({all_.places[inside], end, end.size, all_.places[by].domain});
    }

    const Sides& all_;
    double tol_;
};

bool Pairing::test(std::size_t i, std::size_t j) {
    const SideCurve& u = all_.curves[i];
    const SideCurve& v = all_.curves[j];
    const SidePlace& pu = all_.places[i];
    const SidePlace& pv = all_.places[j];
    std::vector<Meeting> meetings = curve_meetings(u, v, tol_);
    if (meetings.empty()) return false;
    bool one_loop = pu.domain == pv.domain;
    // Sides of one loop that follow each other meet at their joint, those
    // of a loop of two vertices at both.
    const Point* joints[2] = {nullptr, nullptr};
    if (one_loop) {
        joints[0] = joint(all_, pu, pv, u);
        const Point* back = joint(all_, pv, pu, v);
        joints[1] = back ? &u.a : nullptr;
    }
    std::sort(meetings.begin(), meetings.end(), [&u](const Meeting& p, const Meeting& q) {
        return curve_fraction(u, p.at) < curve_fraction(u, q.at);
    });
    for (std::size_t k = 0; k + 1 < meetings.size(); ++k) {
        Point mid = curve_midpoint(u, meetings[k].at, meetings[k + 1].at);
        if (one_loop && on_curve(v, mid, tol_)) return fail(LoopFault::RunsAlong, i, j, mid);
    }
    for (const Meeting& m : meetings) {
        bool u_end = same_point(m.at, u.a, tol_) || same_point(m.at, u.b, tol_);
        bool v_end = same_point(m.at, v.a, tol_) || same_point(m.at, v.b, tol_);
        if (!u_end && !v_end) return fail(m.tangent ? LoopFault::Touches : LoopFault::Crosses, i, j, m.at);
        if (one_loop) {
            bool at_joint = false;
            for (const Point* p : joints) at_joint = at_joint || (p && same_point(m.at, *p, tol_));
            if (!(u_end && v_end && at_joint)) return fail(LoopFault::Touches, i, j, m.at);
        } else if (u_end && !v_end) {
            split(j, i, m.at);
        } else if (v_end && !u_end) {
            split(i, j, m.at);
        }
    }
    return false;
}

// Calls pairing.test on every pair of sides whose boxes, widened by tol,
// overlap, until a fault is found.
void sweep(const Sides& all, double tol, Pairing& pairing) {
    std::size_t n = all.curves.size();
    std::vector<double> xlo(n), xhi(n), ylo(n), yhi(n);
    for (std::size_t k = 0; k < n; ++k) {
        const SideCurve& c = all.curves[k];
        xlo[k] = c.xmin - tol;
        xhi[k] = c.xmax + tol;
        ylo[k] = c.ymin - tol;
        yhi[k] = c.ymax + tol;
    }
    sweep_boxes(std::move(xlo), std::move(xhi), std::move(ylo), std::move(yhi),
                [&pairing](std::size_t i, std::size_t j) { return pairing.test(i, j); });
}

// Splits by side in table order, then along the side; one per point, that
// of the first domain meeting it there.
void order_splits(const Sides& all, std::vector<SideSplit>& splits, double tol) {
    std::vector<std::size_t> first(all.counts.size() + 1, 0);
    for (std::size_t i = 0; i < all.counts.size(); ++i) first[i + 1] = first[i] + all.counts[i];
    auto index = [&first](const SidePlace& p) { return first[p.domain] + p.side; };
    auto fraction = [&](const SideSplit& s) { return curve_fraction(all.curves[index(s.side)], s.at); };
    std::stable_sort(splits.begin(), splits.end(), [&](const SideSplit& s, const SideSplit& t) {
        if (index(s.side) != index(t.side)) return index(s.side) < index(t.side);
        if (fraction(s) != fraction(t)) return fraction(s) < fraction(t);
        return s.meeting < t.meeting;
    });
    auto repeated = [&](const SideSplit& s, const SideSplit& t) {
        return index(s.side) == index(t.side) && same_point(s.at, t.at, tol);
    };
    splits.erase(std::unique(splits.begin(), splits.end(), repeated), splits.end());
}

Point reversed(const Point& d) { return {-d.x, -d.y}; }

// Every loop's pass through each of its vertices and through each point
// where another domain's vertex meets one of its sides.
std::vector<LoopPass> loop_passes(const Sides& all, const std::vector<SideSplit>& splits) {
    std::vector<LoopPass> passes;
    std::vector<std::size_t> first(all.counts.size() + 1, 0);
    for (std::size_t i = 0; i < all.counts.size(); ++i) first[i + 1] = first[i] + all.counts[i];
    for (uint32_t i = 0; i < all.counts.size(); ++i) {
        uint32_t n = all.counts[i];
        for (uint32_t k = 0; k < n; ++k) {
            const SideCurve& in = all.curves[first[i] + (k + n - 1) % n];
            const SideCurve& out = all.curves[first[i] + k];
            passes.push_back({out.a, reversed(curve_tangent(in, in.b)), curve_tangent(out, out.a), {i, k}});
        }
    }
    for (const SideSplit& s : splits) {
        const SideCurve& c = all.curves[first[s.side.domain] + s.side.side];
        Point t = curve_tangent(c, s.at);
        passes.push_back({s.at, reversed(t), t, s.side});
    }
    return passes;
}

}  // namespace

DrawnTolerances drawn_tolerances() {
    double e = extent();
    return {e * TOLERANCE_FRACTION, e * FLAT_FRACTION};
}

DrawnLoops examine_drawn_loops() {
    DrawnTolerances t = drawn_tolerances();
    double tol = t.point;
    Sides all = drawn_sides(t.flat_below);
    DrawnLoops result;
    result.fault = loop_fault(all, tol);
    if (result.fault.kind != LoopFault::None) return result;
    Pairing pairing(all, tol);
    sweep(all, tol, pairing);
    result.fault = pairing.fault;
    if (result.fault.kind != LoopFault::None) return result;
    DrawnFault& f = result.fault;
    if (crossing_passes(loop_passes(all, pairing.splits), tol, f.side, f.other, f.at)) {
        f.kind = LoopFault::Crosses;
        return result;
    }
    result.splits = std::move(pairing.splits);
    order_splits(all, result.splits, tol);
    return result;
}
