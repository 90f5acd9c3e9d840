// Whether a new front folds: its sides cross (found through a grid of
// cells) or it runs clockwise.
#include "frontal/layer_build.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// The sign of the cross product (b - a) x (c - a): 1, -1 or 0.
int turn(const Node& a, const Node& b, const Node& c) {
    const double z = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return (z > 0) - (z < 0);
}

// Whether the sides a-b and c-d cross at a point inside both.
bool sides_cross(const Node& a, const Node& b, const Node& c, const Node& d) {
    return turn(a, b, c) * turn(a, b, d) < 0 && turn(c, d, a) * turn(c, d, b) < 0;
}

}  // namespace

bool front_crosses_itself(const Node* first) {
    std::vector<const Node*> nodes;
    const Node* p = first;
    do {
        nodes.push_back(p);
        p = p->next;
    } while (p != first);
    const std::size_t n = nodes.size();
    if (n < 4) return false;
    double xlo = nodes[0]->x, xhi = xlo, ylo = nodes[0]->y, yhi = ylo, length = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Node& a = *nodes[i];
        const Node& b = *nodes[(i + 1) % n];
        xlo = std::min(xlo, a.x);
        xhi = std::max(xhi, a.x);
        ylo = std::min(ylo, a.y);
        yhi = std::max(yhi, a.y);
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    // Cells about twice the mean side, at most about 4 n of them; a side
    // that is not a number ends up in cell 0.
    double cell = 2 * length / static_cast<double>(n);
    const double span = std::max(xhi - xlo, yhi - ylo);
    if (!(cell * cell * 4 * static_cast<double>(n) >= span * span)) cell = span / (2 * std::sqrt(double(n)));
    if (!(cell > 0) || !std::isfinite(cell)) return false;
    auto column = [&](double v, double lo) {
        const double c = std::floor((v - lo) / cell);
        return c >= 0 && c < 4 * static_cast<double>(n) ? static_cast<int64_t>(c) : int64_t{0};
    };
    std::unordered_map<int64_t, std::vector<std::size_t>> cells;
    const int64_t stride = 4 * static_cast<int64_t>(n) + 1;
    for (std::size_t i = 0; i < n; ++i) {
        const Node& a = *nodes[i];
        const Node& b = *nodes[(i + 1) % n];
        const int64_t x0 = column(std::min(a.x, b.x), xlo), x1 = column(std::max(a.x, b.x), xlo);
        const int64_t y0 = column(std::min(a.y, b.y), ylo), y1 = column(std::max(a.y, b.y), ylo);
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y) cells[x * stride + y].push_back(i);
    }
    for (const auto& [key, sides] : cells)
        for (std::size_t u = 0; u < sides.size(); ++u)
            for (std::size_t v = u + 1; v < sides.size(); ++v) {
                const std::size_t i = sides[u], j = sides[v];
                if ((i + 1) % n == j || (j + 1) % n == i) continue;
                if (sides_cross(*nodes[i], *nodes[(i + 1) % n], *nodes[j], *nodes[(j + 1) % n])) return true;
            }
    return false;
}

bool front_turns_over(const Node* first) {
    double sum = 0;
    const Node* p = first;
    do {
        sum = sum + (p->x * p->next->y - p->next->x * p->y);
        p = p->next;
    } while (p != first);
    return !(sum > 0);
}
