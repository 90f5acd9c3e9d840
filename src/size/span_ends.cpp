/*
 * Links a span's last node to its end and recomputes an end's values, which needs both neighbours
 * linked first.
 */
#include "size/span_ends.h"

#include "size/subdivide.h"
#include "store/geometry_ops.h"

void close_span(Node& last, Node& b) {
    b.prev = &last;
    last.next = &b;
}

void refresh_span_end(Node& n) {
    n.area_term = current_ops.cross(*n.prev, n);
    n.angle = current_ops.angle_at(*n.prev, n, *n.next);
    if (n.angle > REFLEX_ANGLE) n.flags |= NODE_REFLEX;
}
