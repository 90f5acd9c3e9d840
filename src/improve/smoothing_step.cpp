// One node's smoothing step from the elements around it.
#include "improve/smoothing_step.h"

#include <emmintrin.h>

#include <cmath>
#include <vector>

#include "base/double_pair.h"

namespace {

DoublePair both(double v) { return DoublePair{v, v}; }

DoublePair square_root(DoublePair v) {
    return reinterpret_cast<DoublePair>(_mm_sqrt_pd(reinterpret_cast<__m128d>(v)));
}

// Two elements seen from node p, one in each lane: the corners a (before p)
// and b (after p). Each lane is rounded as the scalar formula would round it.
struct ViewPair {
    DoublePair area;    // of triangle (a, p, b), at least eps
    DoublePair length;  // of the diagonal a-b
    DoublePair nx, ny;  // normal of a-b of that length, towards p when area > 0
    DoublePair height;  // of p above a-b
    DoublePair offset;  // of p's projection from the midpoint of a-b
};

[[gnu::always_inline]] inline void view_from(ViewPair& v, const Point& p, DoublePair ax, DoublePair ay,
                                             DoublePair bx, DoublePair by, double eps) {
    const DoublePair px = both(p.x), py = both(p.y), floor = both(eps);
    const DoublePair area = ((px - ax) * (by - ay) - (py - ay) * (bx - ax)) / 2;
    v.area = area < floor ? floor : area;
    const DoublePair dx = bx - ax, dy = by - ay;
    v.length = square_root(dx * dx + dy * dy);
    v.nx = by - ay;
    v.ny = ax - bx;
    // The unit tangent (b - a) / length.
    const DoublePair tx = dx / v.length, ty = dy / v.length;
    const DoublePair mx = (ax + bx) / 2;
    const DoublePair my = (ay + by) / 2;
    v.height = 2 * v.area / v.length;
    v.offset = tx * (px - mx) + ty * (py - my);
}

// The views of every corner pair of a node, two by two in order (the second
// lane of an odd last pair repeats the first), with their areas and lengths
// summed in order; computed once per step, in place.
class Views {
public:
    Views(const SmoothingNet& net, int32_t i, double eps) : count_(net.first[i + 1] - net.first[i]) {
        const Point& p = net.positions[i];
        const int32_t first = net.first[i];
        for (int32_t k = 0; k < count_; k += 2) {
            const int32_t k1 = k + 1 < count_ ? k + 1 : k;
            const CornerPair& c0 = net.pairs[first + k];
            const CornerPair& c1 = net.pairs[first + k1];
            const Point& a0 = net.corner(i, c0.before);
            const Point& b0 = net.corner(i, c0.after);
            const Point& a1 = net.corner(i, c1.before);
            const Point& b1 = net.corner(i, c1.after);
            ViewPair& v = slot();
            view_from(v, p, DoublePair{a0.x, a1.x}, DoublePair{a0.y, a1.y}, DoublePair{b0.x, b1.x},
                      DoublePair{b0.y, b1.y}, eps);
            for (int32_t lane = 0; lane < (k + 1 < count_ ? 2 : 1); ++lane) {
                area_sum_ = area_sum_ + v.area[lane];
                length_sum_ = length_sum_ + v.length[lane];
            }
        }
    }
    int32_t size() const { return count_; }
    double area_sum() const { return area_sum_; }
    double length_sum() const { return length_sum_; }
    int32_t pairs() const { return (count_ + 1) / 2; }
    const ViewPair& operator[](int32_t q) const { return q < LOCAL ? local_[q] : more_[q - LOCAL]; }

private:
    static constexpr int32_t LOCAL = 8;
    ViewPair& slot() {
        added_ += 1;
        if (added_ <= LOCAL) return local_[added_ - 1];
        more_.emplace_back();
        return more_.back();
    }
    ViewPair local_[LOCAL];
    std::vector<ViewPair> more_;
    int32_t count_;
    double area_sum_ = 0, length_sum_ = 0;
    int32_t added_ = 0;
};

// The matrix and right-hand side of the least-squares system, summed view
// by view in order.
struct System {
    double a11 = 0, a22 = 0, a12 = 0, rx = 0, ry = 0;
};

// Adds the terms of views q's lanes: lane 0, then lane 1 if live.
[[gnu::always_inline]] inline void add_terms(System& s, const ViewPair& v, DoublePair g, DoublePair w,
                                             DoublePair e, bool second) {
    const DoublePair l2 = v.length * v.length;
    //   (w nx^2 + e ny^2) / l2, (w ny^2 + e nx^2) / l2, (w - e) nx ny / l2,
    //   w (g - height) (nx, ny) / length, e offset (ny, nx) / length.
    const DoublePair nx2 = v.nx * v.nx, ny2 = v.ny * v.ny;
    const DoublePair a11 = (w * nx2 + e * ny2) / l2;
    const DoublePair a22 = (w * ny2 + e * nx2) / l2;
    const DoublePair a12 = (w - e) * v.nx * v.ny / l2;
    const DoublePair lift = w * (g - v.height);
    const DoublePair slide = e * v.offset;
    const DoublePair r1x = lift * v.nx / v.length, r1y = lift * v.ny / v.length;
    const DoublePair r2x = slide * v.ny / v.length, r2y = slide * v.nx / v.length;
    const DoublePair rx = r1x + r2x, ry = r1y - r2y;
    for (int lane = 0; lane < (second ? 2 : 1); ++lane) {
        s.a11 = s.a11 + a11[lane];
        s.a22 = s.a22 + a22[lane];
        s.a12 = s.a12 + a12[lane];
        s.rx = s.rx + rx[lane];
        s.ry = s.ry + ry[lane];
    }
}

}  // namespace

Step smoothing_step(const SmoothingNet& net, int32_t i, SmoothingGoal goal, double eps) {
    const Views views(net, i, eps);
    const int32_t count = views.size();
    if (count == 0) return {0, 0};
    const double area_sum = views.area_sum(), length_sum = views.length_sum();

    double mean_length = length_sum / count;
    double e = 4 / (mean_length * mean_length);
    double mean_height = 2 * area_sum / length_sum;
    // Asked of every element alike with the mean height.
    const DoublePair mean_goal = both(mean_height);
    const DoublePair mean_weight = both(1 / (mean_height * mean_height));
    System s;
    for (int32_t q = 0; q < views.pairs(); ++q) {
        const ViewPair& v = views[q];
        const bool second = 2 * q + 1 < count;
        if (goal == SmoothingGoal::mean_height)
            add_terms(s, v, mean_goal, mean_weight, both(e), second);
        else
            add_terms(s, v, v.length / 2, 4 / (v.length * v.length), both(e), second);
    }
    double det = s.a11 * s.a22 - s.a12 * s.a12;
    // Degenerate elements around p (zero-length diagonals) leave no system
    // to solve: p stays where it is.
    if (det == 0 || !std::isfinite(det)) return {0, 0};
    Step step{(s.a22 * s.rx - s.a12 * s.ry) / det, (s.a11 * s.ry - s.a12 * s.rx) / det};
    if (!std::isfinite(step.dx) || !std::isfinite(step.dy)) return {0, 0};
    return step;
}
