// The visibility test of split lines in loops with reflex nodes.
#include "mesh/visibility.h"

#include "mesh/side_crossing.h"
#include "store/geometry_ops.h"

namespace {

// The nodes from `from` up to (not including) `to`, and the sides between
// them; a side that blocks is kept in blocker.
template <class Distance>
bool half_blocks(const Node& a, const Node& b, const Node* from, const Node* to,
                 const ChordBox& box, double clearance, const Node*& blocker, Distance distance) {
    for (const Node* p = from; p != to; p = p->next) {
        if ((p->flags & NODE_REFLEX) && distance(a, b, *p) < clearance * p->size) return true;
        if (p->next != to && side_blocks(a, b, *p, *p->next, box)) {
            blocker = p;
            return true;
        }
    }
    return false;
}

template <class Distance>
bool blocked(const Node& a, const Node& b, double clearance, const Node*& side_hint,
             Distance distance) {
    const ChordBox box = chord_box(a, b);
    // Every side of the loop but the four at a and b is tested below, so the
    // hint's side, tested first, changes nothing but the time.
    const Node* h = side_hint;
    if (h && h != &a && h != &b && h != a.prev && h != b.prev && side_blocks(a, b, *h, *h->next, box))
        return true;
    return half_blocks(a, b, a.next, &b, box, clearance, side_hint, distance) ||
           half_blocks(a, b, b.next, &a, box, clearance, side_hint, distance);
}

}  // namespace

bool split_line_blocked(const Node& a, const Node& b, double clearance) {
    const Node* hint = nullptr;
    return split_line_blocked(a, b, clearance, hint);
}

bool split_line_blocked(const Node& a, const Node& b, double clearance, const Node*& side_hint) {
    // On the plane geometry the distance is inlined.
    if (plane_geometry(current_ops))
        return blocked(a, b, clearance, side_hint, [](const Point& p, const Point& q, const Point& r) {
            return plane_distance_to_line(p, q, r);
        });
    return blocked(a, b, clearance, side_hint, current_ops.distance_to_line);
}
