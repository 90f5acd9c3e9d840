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

}  // namespace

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
    for (uint32_t from = 0; from < n_; from += RUN_NODES) {
        const uint32_t to = std::min(n_, from + RUN_NODES);
        Run run{points_[from].x, points_[from].x, points_[from].y, points_[from].y, -1.0};
        for (uint32_t i = from; i <= to; ++i) {
            run.xlo = std::min(run.xlo, points_[i].x);
            run.xhi = std::max(run.xhi, points_[i].x);
            run.ylo = std::min(run.ylo, points_[i].y);
            run.yhi = std::max(run.yhi, points_[i].y);
            // A NaN reach (from a NaN size) keeps the run's reflex nodes tested.
            if (i < to && !(margin_[i] <= run.reach)) run.reach = std::isnan(margin_[i]) ? INFINITY : margin_[i];
        }
        runs_.push_back(run);
    }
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

    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // NaN for a chord too short: every comparison with it fails, so every
    // reflex node goes to the exact test.
    const double inverse = length2 > SHORTEST_SQUARED ? 1 / std::sqrt(length2) : NAN;
    auto signed_distance = [&](double x, double y) { return (dx * (y - a.y) - dy * (x - a.x)) * inverse; };

    for (uint32_t r = 0; r < runs_.size(); ++r) {
        const Run& run = runs_[r];
        const uint32_t from = r * RUN_NODES, to = std::min(n_, from + RUN_NODES);
        if (!(run.xlo >= box.xhi || run.xhi <= box.xlo || run.ylo >= box.yhi || run.yhi <= box.ylo))
            for (uint32_t s = from; s < to; ++s)
                if (counts(s) && side_blocks(a, b, points_[s], points_[s + 1], box)) {
                    side_hint = s;
                    return true;
                }
        if (run.reach < 0) continue;
        const double c[4] = {signed_distance(run.xlo, run.ylo), signed_distance(run.xlo, run.yhi),
                             signed_distance(run.xhi, run.ylo), signed_distance(run.xhi, run.yhi)};
        const bool beyond = (c[0] > run.reach && c[1] > run.reach && c[2] > run.reach && c[3] > run.reach) ||
                            (c[0] < -run.reach && c[1] < -run.reach && c[2] < -run.reach && c[3] < -run.reach);
        if (beyond) continue;
        for (uint32_t s = from; s < to; ++s) {
            if (reach_[s] < 0 || s == i || s == j) continue;
            if (std::fabs(signed_distance(points_[s].x, points_[s].y)) >= margin_[s]) continue;
            if (default_distance_to_line(a, b, points_[s]) < reach_[s]) return true;
        }
    }
    return false;
}
