// The visibility test of split lines, prepared once for all chords of one loop.
#include "mesh/loop_visibility.h"

#include <algorithm>
#include <cmath>

#include "mesh/side_crossing.h"
#include "store/geometry_ops.h"
#include "store/node_flags.h"

namespace {

constexpr uint32_t RUN_NODES = 16;
// Rounding margin relative to the loop's extent; the distances compared
// here and in distance_to_line are off by far less.
constexpr double RELATIVE_MARGIN = 1.0e-9;
// Below this squared chord length, every reflex node is tested exactly.
constexpr double SHORTEST_SQUARED = 1.0e-200;
// Reflex nodes this many steps along the loop before and after a node are
// looked at as blockers of every chord from it.
constexpr uint32_t BLOCKER_STEPS = 8;
constexpr uint32_t NO_NODE = UINT32_MAX;

}  // namespace

namespace {

constexpr uint32_t GROUP_RUNS = 8;
constexpr double ONE_PLUS_MARGIN = 1.000000000001;

}  // namespace

LoopVisibility::Run LoopVisibility::join(const Run* from, const Run* to) {
    Run g{from->xlo, from->xhi, from->ylo, from->yhi, 0, 0, 0, -1.0};
    double lo_x = INFINITY, hi_x = -INFINITY, lo_y = INFINITY, hi_y = -INFINITY;
    for (const Run* r = from; r != to; ++r) {
        g.xlo = std::min(g.xlo, r->xlo);
        g.xhi = std::max(g.xhi, r->xhi);
        g.ylo = std::min(g.ylo, r->ylo);
        g.yhi = std::max(g.yhi, r->yhi);
        if (r->reach < 0) continue;
        g.reach = std::max(g.reach, r->reach);
        lo_x = std::min(lo_x, r->cx - r->radius);
        hi_x = std::max(hi_x, r->cx + r->radius);
        lo_y = std::min(lo_y, r->cy - r->radius);
        hi_y = std::max(hi_y, r->cy + r->radius);
    }
    if (g.reach < 0) return g;
    g.cx = 0.5 * (lo_x + hi_x);
    g.cy = 0.5 * (lo_y + hi_y);
    for (const Run* r = from; r != to; ++r)
        if (r->reach >= 0)
            g.radius = std::max(g.radius, (std::hypot(r->cx - g.cx, r->cy - g.cy) + r->radius) *
                                              ONE_PLUS_MARGIN);
    return g;
}

LoopVisibility::LoopVisibility(const LoopTask& task, double clearance) : n_(task.node_count) {
    points_.reserve(n_ + 1);
    reach_.reserve(n_);
    double extent = 0;
    const Node* p = task.first;
    for (uint32_t i = 0; i < n_; ++i, p = p->next) {
        points_.push_back(Point{p->x, p->y});
        reach_.push_back((p->flags & NODE_REFLEX) ? clearance * p->size : -1.0);
        extent = std::max({extent, std::fabs(p->x), std::fabs(p->y)});
    }
    points_.push_back(points_[0]);
    margin_.reserve(n_);
    for (double r : reach_) margin_.push_back(r < 0 ? r : r + RELATIVE_MARGIN * (extent + r));
    // A run is a group of one-node runs.
    std::vector<Run> single;
    for (uint32_t from = 0; from < n_; from += RUN_NODES) {
        const uint32_t to = std::min(n_, from + RUN_NODES);
        single.clear();
        for (uint32_t i = from; i < to; ++i) {
            const Point& q = points_[i];
            const Point& r = points_[i + 1];
            // Only a node that may block counts: one of NaN reach always may.
            const double reach = std::isnan(margin_[i]) ? INFINITY : margin_[i];
            single.push_back(Run{std::min(q.x, r.x), std::max(q.x, r.x), std::min(q.y, r.y),
                                 std::max(q.y, r.y), q.x, q.y, 0, reach});
        }
        runs_.push_back(join(single.data(), single.data() + single.size()));
    }
    for (size_t from = 0; from < runs_.size(); from += GROUP_RUNS)
        groups_.push_back(
            join(runs_.data() + from, runs_.data() + std::min(runs_.size(), from + GROUP_RUNS)));
    find_blockers(extent);
}

void LoopVisibility::find_blockers(double extent) {
    blockers_.assign(2 * static_cast<size_t>(n_), NO_NODE);
    const uint32_t steps = std::min(BLOCKER_STEPS, (n_ - 1) / 2);
    for (uint32_t i = 0; i < n_; ++i) {
        uint32_t found = 0;
        for (uint32_t d = 1; d <= 2 * steps && found < 2; ++d) {
            // i + 1, i - 1, i + 2, ...
            const uint32_t step = (d + 1) / 2;
            const uint32_t s = d % 2 == 1 ? (i + step) % n_ : (i + n_ - step) % n_;
            if (!(reach_[s] >= 0)) continue;
            // The distance of s from any line through i is at most their
            // distance; the computed one is off by far less than the margin.
            const double apart = std::hypot(points_[s].x - points_[i].x, points_[s].y - points_[i].y);
            if (apart * (1 + RELATIVE_MARGIN) + RELATIVE_MARGIN * extent < reach_[s])
                blockers_[2 * static_cast<size_t>(i) + found++] = s;
        }
    }
}

bool LoopVisibility::blocked_at_end(uint32_t end, uint32_t other) const {
    const uint32_t b0 = blockers_[2 * static_cast<size_t>(end)];
    const uint32_t b1 = blockers_[2 * static_cast<size_t>(end) + 1];
    return (b0 != NO_NODE && b0 != other) || (b1 != NO_NODE && b1 != other);
}

bool LoopVisibility::blocked(uint32_t i, uint32_t j, uint32_t& side_hint) const {
    const Point& a = points_[i];
    const Point& b = points_[j];
    const ChordBox box = chord_box(a, b);
    const uint32_t before_i = i == 0 ? n_ - 1 : i - 1;
    const uint32_t before_j = j - 1;
    // Every side but the four at a and b counts, so the order of the tests
    // changes nothing but the time.
    auto counts = [&](uint32_t s) { return s != i && s != before_i && s != j && s != before_j; };
    const uint32_t h = side_hint;
    if (h < n_ && counts(h) && side_blocks(a, b, points_[h], points_[h + 1], box)) return true;
    // A reflex node that blocked before, by the exact test alone (the tests
    // before it below only pass over nodes that it would pass).
    if (h >= n_ && h - n_ < n_ && h - n_ != i && h - n_ != j &&
        plane_distance_to_line(a, b, points_[h - n_]) < reach_[h - n_])
        return true;

    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 > SHORTEST_SQUARED && (blocked_at_end(i, j) || blocked_at_end(j, i))) return true;
    // NaN for a chord too short: every comparison with it fails, so every
    // reflex node goes to the exact test.
    const double inverse = length2 > SHORTEST_SQUARED ? 1 / std::sqrt(length2) : NAN;
    auto signed_distance = [&](double x, double y) {
        return (dx * (y - a.y) - dy * (x - a.x)) * inverse;
    };
    auto sides_may_block = [&](const Run& r) {
        return !(r.xlo >= box.xhi || r.xhi <= box.xlo || r.ylo >= box.yhi || r.yhi <= box.ylo);
    };
    auto reflex_may_block = [&](const Run& r) {
        return r.reach >= 0 && !(std::fabs(signed_distance(r.cx, r.cy)) > r.radius + r.reach);
    };

    for (uint32_t g = 0; g < groups_.size(); ++g) {
        if (!sides_may_block(groups_[g]) && !reflex_may_block(groups_[g])) continue;
        const uint32_t last_run = std::min<uint32_t>(runs_.size(), (g + 1) * GROUP_RUNS);
        for (uint32_t r = g * GROUP_RUNS; r < last_run; ++r) {
            const uint32_t from = r * RUN_NODES, to = std::min(n_, from + RUN_NODES);
            if (sides_may_block(runs_[r]))
                for (uint32_t s = from; s < to; ++s)
                    if (counts(s) && side_blocks(a, b, points_[s], points_[s + 1], box)) {
                        side_hint = s;
                        return true;
                    }
            if (!reflex_may_block(runs_[r])) continue;
            for (uint32_t s = from; s < to; ++s) {
                if (reach_[s] < 0 || s == i || s == j) continue;
                if (std::fabs(signed_distance(points_[s].x, points_[s].y)) >= margin_[s]) continue;
                if (plane_distance_to_line(a, b, points_[s]) < reach_[s]) {
                    side_hint = n_ + s;
                    return true;
                }
            }
        }
    }
    return false;
}
