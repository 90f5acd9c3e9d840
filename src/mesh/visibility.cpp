// The visibility test of split lines in loops with reflex nodes.
#include "mesh/visibility.h"

#include <algorithm>
#include <cmath>

#include "store/geometry_ops.h"

namespace {

constexpr double ONE_PLUS_EPS = 1.0000000037252903;

// The segment's bounding box widened by 2^-28.
struct Box {
    double xlo, xhi, ylo, yhi;
};

// Whether side p-q crosses or touches the segment a-b, ends included.
bool side_blocks(const Node& a, const Node& b, const Node& p, const Node& q, const Box& box) {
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

// The nodes from `from` up to (not including) `to`, and the sides between
// them; a side that blocks is kept in blocker.
bool half_blocks(const Node& a, const Node& b, const Node* from, const Node* to, const Box& box,
                 double clearance, const Node*& blocker) {
    for (const Node* p = from; p != to; p = p->next) {
        if ((p->flags & NODE_REFLEX) && current_ops.distance_to_line(a, b, *p) < clearance * p->size)
            return true;
        if (p->next != to && side_blocks(a, b, *p, *p->next, box)) {
            blocker = p;
            return true;
        }
    }
    return false;
}

}  // namespace

bool split_line_blocked(const Node& a, const Node& b, double clearance) {
    const Node* hint = nullptr;
    return split_line_blocked(a, b, clearance, hint);
}

bool split_line_blocked(const Node& a, const Node& b, double clearance, const Node*& side_hint) {
    const Box box{std::min(a.x, b.x) - EPS, std::max(a.x, b.x) + EPS, std::min(a.y, b.y) - EPS,
                  std::max(a.y, b.y) + EPS};
    // Every side of the loop but the four at a and b is tested below, so the
    // hint's side, tested first, changes nothing but the time.
    const Node* h = side_hint;
    if (h && h != &a && h != &b && h != a.prev && h != b.prev && side_blocks(a, b, *h, *h->next, box))
        return true;
    return half_blocks(a, b, a.next, &b, box, clearance, side_hint) ||
           half_blocks(a, b, b.next, &a, box, clearance, side_hint);
}
