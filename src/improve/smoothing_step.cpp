// One node's smoothing step from the elements around it.
#include "improve/smoothing_step.h"

#include <cmath>
#include <vector>

#include "base/double_pair.h"

namespace {

// One element seen from node p: the corners a (before p) and b (after p).
struct ElementView {
    double area;    // of triangle (a, p, b), at least eps
    double length;  // of the diagonal a-b
    double nx, ny;  // normal of a-b of that length, towards p when area > 0
    double height;  // of p above a-b
    double offset;  // of p's projection from the midpoint of a-b
};

ElementView view_from(const Point& p, const Point& a, const Point& b, double eps) {
    ElementView v;
    v.area = ((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / 2;
    if (v.area < eps) v.area = eps;
    double bx = b.x - a.x, by = b.y - a.y;
    v.length = std::sqrt(bx * bx + by * by);
    v.nx = b.y - a.y;
    v.ny = a.x - b.x;
    // The unit tangent (b - a) / length.
    const DoublePair t = DoublePair{bx, by} / DoublePair{v.length, v.length};
    double mx = (a.x + b.x) / 2;
    double my = (a.y + b.y) / 2;
    v.height = 2 * v.area / v.length;
    v.offset = t[0] * (p.x - mx) + t[1] * (p.y - my);
    return v;
}

// The views of every corner pair of a node, in order; computed once per step
// and read by both sums.
class Views {
public:
    Views(const SmoothingNet& net, int32_t i, double eps) {
        const Point& p = net.positions[i];
        for (int32_t k = net.first[i]; k < net.first[i + 1]; ++k) {
            const CornerPair& c = net.pairs[k];
            add(view_from(p, net.corner(i, 2 * k, c.before), net.corner(i, 2 * k + 1, c.after), eps));
        }
    }
    int32_t size() const { return count_; }
    const ElementView& operator[](int32_t i) const { return i < LOCAL ? local_[i] : more_[i - LOCAL]; }

private:
    static constexpr int32_t LOCAL = 16;
    void add(const ElementView& v) {
        if (count_ < LOCAL)
            local_[count_] = v;
        else
            more_.push_back(v);
        count_ += 1;
    }
    ElementView local_[LOCAL];
    std::vector<ElementView> more_;
    int32_t count_ = 0;
};

}  // namespace

Step smoothing_step(const SmoothingNet& net, int32_t i, SmoothingGoal goal, double eps) {
    const Views views(net, i, eps);
    const int32_t count = views.size();
    if (count == 0) return {0, 0};
    double area_sum = 0, length_sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        area_sum = area_sum + views[i].area;
        length_sum = length_sum + views[i].length;
    }

    double mean_length = length_sum / count;
    double e = 4 / (mean_length * mean_length);
    double mean_height = 2 * area_sum / length_sum;
    double a11 = 0, a22 = 0, a12 = 0, rx = 0, ry = 0;
    for (int32_t i = 0; i < count; ++i) {
        const ElementView& v = views[i];
        double g, w;
        if (goal == SmoothingGoal::mean_height) {
            g = mean_height;
            w = 1 / (mean_height * mean_height);
        } else {
            g = v.length / 2;
            w = 4 / (v.length * v.length);
        }
        double l2 = v.length * v.length;
        // a11 and a22's terms, then rx and ry's two parts, in pairs:
        //   (w nx^2 + e ny^2) / l2, (w ny^2 + e nx^2) / l2,
        //   w (g - height) (nx, ny) / length, e offset (ny, nx) / length.
        const DoublePair nn = DoublePair{v.nx * v.nx, v.ny * v.ny};
        const DoublePair swapped = DoublePair{nn[1], nn[0]};
        const DoublePair a = (w * nn + e * swapped) / DoublePair{l2, l2};
        const DoublePair lengths = DoublePair{v.length, v.length};
        const DoublePair r1 = w * (g - v.height) * DoublePair{v.nx, v.ny} / lengths;
        const DoublePair r2 = e * v.offset * DoublePair{v.ny, v.nx} / lengths;
        a11 = a11 + a[0];
        a22 = a22 + a[1];
        a12 = a12 + (w - e) * v.nx * v.ny / l2;
        rx = rx + (r1[0] + r2[0]);
        ry = ry + (r1[1] - r2[1]);
    }
    double det = a11 * a22 - a12 * a12;
    // Degenerate elements around p (zero-length diagonals) leave no system
    // to solve: p stays where it is.
    if (det == 0 || !std::isfinite(det)) return {0, 0};
    Step step{(a22 * rx - a12 * ry) / det, (a11 * ry - a12 * rx) / det};
    if (!std::isfinite(step.dx) || !std::isfinite(step.dy)) return {0, 0};
    return step;
}
