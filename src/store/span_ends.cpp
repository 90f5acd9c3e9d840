// The ends of a subdivided span: links, angles and weights.
#include "store/span_ends.h"

#include "store/geometry_ops.h"
#include "store/nearly_straight_arc.h"
#include "store/node_class.h"
#include "store/subdivide.h"

// Completes a subdivided span: close_span must set the final links first, because the other two
// functions read prev and next for their cross products and angles.
void close_span(Node& last, Node& b) {
    b.prev = &last;
    last.next = &b;
}

void refresh_span_end(Node& n) {
    n.area_term = current_ops.cross(*n.prev, n);
    n.angle = current_ops.angle_at(*n.prev, n, *n.next);
    if (n.angle > REFLEX_ANGLE) n.flags |= NODE_REFLEX;
}

// When no node was placed, a->next is already b and the loop does nothing.
void finish_arc_chain(const Arc& span) {
    bool straight = nearly_straight(span);
    for (Node* m = span.a->next; m != span.b; m = m->next) {
        m->angle = straight ? nearly_straight_node_angle(*m, span.radius)
                            : current_ops.angle_at(*m->prev, *m, *m->next);
        if (m->angle > REFLEX_ANGLE) m->flags |= NODE_REFLEX;
        m->weight = split_weight(*m);
    }
}
