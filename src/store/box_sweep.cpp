// The sweep over boxes along the axis where fewer overlap.
#include "store/box_sweep.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Number of pairs of the intervals [lo, hi] that overlap.
double overlapping_pairs(std::vector<double> lo, std::vector<double> hi) {
    std::sort(lo.begin(), lo.end());
    std::sort(hi.begin(), hi.end());
    double pairs = 0;
    for (std::size_t k = 0; k < lo.size(); ++k) {
        auto ended = std::lower_bound(hi.begin(), hi.end(), lo[k]) - hi.begin();
        pairs += static_cast<double>(k) - static_cast<double>(ended);
    }
    return pairs;
}

}  // namespace

bool sweep_boxes(std::vector<double> xlo, std::vector<double> xhi, std::vector<double> ylo, std::vector<double> yhi,
                 const std::function<bool(std::size_t, std::size_t)>& pair) {
    std::size_t n = xlo.size();
    if (overlapping_pairs(ylo, yhi) < overlapping_pairs(xlo, xhi)) {
        std::swap(xlo, ylo);
        std::swap(xhi, yhi);
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&xlo](std::size_t p, std::size_t q) { return xlo[p] < xlo[q]; });
    std::vector<std::size_t> active;
    for (std::size_t i : order) {
        std::size_t kept = 0;
        for (std::size_t j : active) {
            if (xhi[j] < xlo[i]) continue;
            active[kept++] = j;
            if (yhi[j] < ylo[i] || yhi[i] < ylo[j]) continue;
            if (pair(std::min(i, j), std::max(i, j))) return true;
        }
        active.resize(kept);
        active.push_back(i);
    }
    return false;
}
