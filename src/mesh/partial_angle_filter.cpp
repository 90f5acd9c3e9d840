// A cheap test that rules out chords failing the split search's partial-angle test.
#include "mesh/partial_angle_filter.h"

#include <cmath>

#include "store/geometry_ops.h"

namespace {

// angle_at takes the arc cosine of this factor times the cosine, so the
// angles it gives lie between about 0.0014 and pi - 0.0014, where the arc
// cosine's rounding moves them by far less than the margin.
constexpr double COSINE_FACTOR = 0.999999;
// How far a limit angle is kept clear of every rounding.
constexpr double MARGIN = 1.0e-6;
constexpr double LARGEST_COORDINATE = 1.0e60;

// c |c|, monotonic in c: compared against d |d| / (|u|^2 |v|^2) for the
// cosine d / (|u| |v|) without a square root or a division.
double signed_square(double c) { return c * std::fabs(c); }

// A cosine above which angle_at's angle is surely below limit (2: no angle
// surely is, -2: every angle is).
double cosine_below(double limit) {
    const double a = limit - MARGIN;
    if (a <= 0) return 2;
    if (a >= PI) return -2;
    return std::cos(a) / COSINE_FACTOR;
}

// A cosine below which angle_at's angle is surely above limit (-2: no angle
// surely is, 2: every angle is).
double cosine_above(double limit) {
    const double a = limit + MARGIN;
    if (a >= PI) return -2;
    if (a <= 0) return 2;
    return std::cos(a) / COSINE_FACTOR;
}

}  // namespace

PartialAngleFilter::Leg PartialAngleFilter::leg(double fx, double fy, const Limits& limits) {
    const double ff = fx * fx + fy * fy;
    return Leg{fx, fy, limits.low * ff, limits.high * ff, limits.other * ff};
}

PartialAngleFilter::PartialAngleFilter(const LoopTask& task, double min_angle)
    : n_(task.node_count) {
    nodes_.reserve(n_);
    x_.reserve(n_ + 1);
    y_.reserve(n_ + 1);
    Node* p = task.first;
    for (uint32_t i = 0; i < n_; ++i, p = p->next) {
        nodes_.push_back(p);
        x_.push_back(p->x);
        y_.push_back(p->y);
    }
    x_.push_back(task.first->x);
    y_.push_back(task.first->y);
    start_.reserve(n_);
    end_.reserve(n_);
    const double low = signed_square(cosine_below(min_angle));
    for (uint32_t i = 0; i < n_; ++i) {
        const uint32_t before = i == 0 ? n_ - 1 : i - 1;
        const double angle = nodes_[i]->angle;
        const Limits limits{low, signed_square(cosine_above(angle - min_angle)),
                            signed_square(cosine_below(min_angle + TWO_PI - angle))};
        start_.push_back(leg(x_[i + 1] - x_[i], y_[i + 1] - y_[i], limits));
        end_.push_back(leg(x_[before] - x_[i], y_[before] - y_[i], limits));
    }
}

namespace {

// Whether the angle with cross product `cross`, dot product d and squared
// length gg of the moving leg surely fails the leg's limits: angle_at gives
// the angle itself when cross is below 2^-28, else 2 pi less it.
template <class Leg>
bool surely_fails(const Leg& leg, double cross, double d, double gg) {
    const double dd = d * std::fabs(d);
    if (cross < EPS) return dd > leg.low * gg || dd < leg.high * gg;
    return dd > leg.other * gg;
}

}  // namespace

void PartialAngleFilter::mark_row(uint32_t i, double* keep) const {
    // In locals and without branches, so that the compiler tests two chords
    // at once; where angle_at measures the angle the other way round, only
    // the upper limit applies.
    const Leg s = start_[i];
    const double ax = x_[i], ay = y_[i];
    const double nx = x_[i + 1], ny = y_[i + 1];
    const double* const x = x_.data();
    const double* const y = y_.data();
    const size_t n = n_;
    for (size_t j = i + 2; j < n; ++j) {
        // angle_at(B, A, A->next): u from A to B, v the fixed leg; where B
        // coincides with A->next it gives 2 pi, which is left to the exact test.
        const double ux = x[j] - ax, uy = y[j] - ay;
        const double cross = ux * s.fy - uy * s.fx;
        const double d = ux * s.fx + uy * s.fy;
        const double gg = ux * ux + uy * uy;
        const double dd = d * std::fabs(d);
        const double above = cross < EPS ? s.low : s.other;
        const double below = cross < EPS ? s.high : -INFINITY;
        const bool coincide = (std::fabs(x[j] - nx) < EPS) & (std::fabs(y[j] - ny) < EPS);
        keep[j] = (((dd > above * gg) | (dd < below * gg)) & !coincide) ? 0.0 : 1.0;
    }
}

bool PartialAngleFilter::end_may_pass(uint32_t i, uint32_t j) const {
    // angle_at(B->prev, B, A): u the fixed leg, v from B to A; where B->prev
    // coincides with A it gives 2 pi, which is left to the exact test.
    const Leg& e = end_[j];
    const double vx = x_[i] - x_[j], vy = y_[i] - y_[j];
    if (std::fabs(x_[j - 1] - x_[i]) < EPS && std::fabs(y_[j - 1] - y_[i]) < EPS) return true;
    return !surely_fails(e, e.fx * vy - e.fy * vx, e.fx * vx + e.fy * vy, vx * vx + vy * vy);
}

bool partial_angle_filter_applies(const LoopTask& task) {
    const Node* p = task.first;
    do {
        if (!(std::fabs(p->x) <= LARGEST_COORDINATE && std::fabs(p->y) <= LARGEST_COORDINATE))
            return false;
        p = p->next;
    } while (p != task.first);
    return true;
}
