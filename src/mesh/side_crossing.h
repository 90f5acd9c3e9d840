// Whether a loop side crosses a split line: the visibility test's side test.
#pragma once
#include <algorithm>
#include <cmath>

#include "store/geometry_ops.h"

// A segment's bounding box widened by 2^-28.
struct ChordBox {
    double xlo, xhi, ylo, yhi;
};

inline ChordBox chord_box(const Point& a, const Point& b) {
    return ChordBox{std::min(a.x, b.x) - EPS, std::max(a.x, b.x) + EPS,
                    std::min(a.y, b.y) - EPS, std::max(a.y, b.y) + EPS};
}

// Whether side p-q crosses or touches the segment a-b (box: its chord_box), ends included.
inline bool side_blocks(const Point& a, const Point& b, const Point& p, const Point& q,
                        const ChordBox& box) {
    constexpr double ONE_PLUS_EPS = 1.0000000037252903;
    if ((p.x >= box.xhi && q.x >= box.xhi) || (p.x <= box.xlo && q.x <= box.xlo) ||
        (p.y >= box.yhi && q.y >= box.yhi) || (p.y <= box.ylo && q.y <= box.ylo))
        return false;
    const double d1x = a.x - b.x, d1y = a.y - b.y;
    const double d2x = q.x - p.x, d2y = q.y - p.y;
    const double ex = p.x - b.x, ey = p.y - b.y;
    const double den = d2x * d1y - d1x * d2y;
    if (std::fabs(den) < EPS) return false;
    const double t = (ey * d1x - ex * d1y) / den;  // along p -> q
    const double s = (ey * d2x - ex * d2y) / den;  // along b -> a
    return -EPS < t && t < ONE_PLUS_EPS && -EPS < s && s < ONE_PLUS_EPS;
}
