// New boundary nodes along a segment or an arc, linked into the loop.
#include "store/node_insertion.h"

#include "store/nearly_straight_arc.h"
#include "store/nodes.h"

// Links n after P and gives it the flags and P's domain. P need not have a
// successor yet: the caller closes the chain afterwards.
static Node* link_after(Node* n, Node& P, uint32_t flags) {
    n->prev = &P;
    n->next = P.next;
    if (P.next) P.next->prev = n;
    P.next = n;
    n->flags = flags;
    n->domain = P.domain;
    return n;
}

Node* insert_line_node(const Segment& s, double d, Node& P, uint32_t flags) {
    Node* n = new_node();
    current_ops.point_on_line(*s.a, *s.b, s.length, d, *n);
    return link_after(n, P, flags);
}

Node* insert_arc_node(const Arc& a, double t, Node& P, uint32_t flags) {
    Node* n = new_node();
    if (nearly_straight(a)) point_on_nearly_straight_arc(a, t, *n);
    else current_ops.point_on_arc(a, t, *n);
    return link_after(n, P, flags);
}
