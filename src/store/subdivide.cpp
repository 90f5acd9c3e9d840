// The default subdivision of straight and arc sides, and the hand-over of a split chain.
#include "store/subdivide.h"

#include <cmath>

#include "store/node_class.h"
#include "store/span_ends.h"

// Number of elements asked for by a count whose sign only marks a fixed
// count; as unsigned so that the most negative count has a magnitude too.
static uint32_t magnitude(int count) {
    return count < 0 ? 0u - static_cast<uint32_t>(count) : static_cast<uint32_t>(count);
}

static void finish_line_node(Node& n, double size) {
    n.size = size;
    n.angle = PI;
    n.area_term = current_ops.cross(*n.prev, n);
    n.degree = 2;
    n.weight = split_weight(n);
}

// Whether a span of length L keeps one size: its end sizes are equal, or
// it has no length for the size to grow along.
static bool ungraded(double L, double sa, double sb) { return std::fabs(sa - sb) < EPS || !(L > 0); }

// Calls place(d, c) for the n - 1 inner positions of a span of length L:
// d is the distance from the start as a running sum, c the size the graded
// growth gives there (sa on an ungraded span).
template <typename F>
static void for_each_graded_position(double L, double ideal, uint32_t n, double sa, double sb, F&& place) {
    double d = 0;
    if (ungraded(L, sa, sb)) {
        double step = L / n;
        for (uint32_t k = 1; k < n; ++k) {
            d = d + step;
            place(d, sa);
        }
        return;
    }
    double rho = ideal / n;
    double r = std::exp((sb - sa) * rho / L);
    double c = sa;
    for (uint32_t k = 1; k < n; ++k) {
        d = d + graded_step(L, rho, c, sa, sb);
        c = c * r;
        place(d, c);
    }
}

int subdivide_line(Segment& s, double ideal, int count, uint32_t flags) {
    uint32_t n = magnitude(count);
    Node* P = s.a;
    for_each_graded_position(s.length, ideal, n, s.a->size, s.b->size, [&](double d, double c) {
        P = insert_line_node(s, d, *P, flags);
        finish_line_node(*P, c);
    });
    close_span(*P, *s.b);
    refresh_span_end(*s.a);
    refresh_span_end(*s.b);
    return static_cast<int>(n);
}

static Node* place_arc_node(const Arc& a, double t, Node& P, uint32_t flags, double size) {
    Node* m = insert_arc_node(a, t, P, flags);
    m->size = size;
    m->area_term = current_ops.cross(P, *m);
    m->degree = 2;
    return m;
}

void subdivide_arc(Arc& a, double ideal, int count, uint32_t flags) {
    uint32_t n = magnitude(count);
    double L = a.arc_length;
    double sign = a.radius < 0 ? -1.0 : 1.0;
    double sa = a.a->size, sb = a.b->size;
    bool uniform = ungraded(L, sa, sb);
    Node* P = a.a;
    // On an arc the graded size serves only the step; a node's size is the
    // linear interpolation at its arc length.
    for_each_graded_position(L, ideal, n, sa, sb, [&](double d, double) {
        P = place_arc_node(a, sign * d, *P, flags, uniform ? sa : sa + (sb - sa) * d / L);
    });
    close_span(*P, *a.b);
    finish_arc_chain(a);
    refresh_span_end(*a.a);
    refresh_span_end(*a.b);
}

void reverse_split_chain(Node& U, Node& V, Node& X, Node& Y) {
    uint32_t u_flags = U.flags;
    for (Node* p = &U; p != &V;) {
        Node* following = p->next;
        p->next = p->prev;
        p->prev = following;
        p->flags &= ~NODE_OPEN;
        p = following;
    }
    U.flags = u_flags;
    V.next = V.prev;
    U.next = &Y;
    V.prev = &X;
    for (Node* p = V.next; p != &U; p = p->next) {
        p->angle = TWO_PI - p->angle;
        if (p->angle > REFLEX_ANGLE) p->flags |= NODE_REFLEX;
        p->area_term = current_ops.cross(*p->prev, *p);
        p->weight = split_weight(*p);
    }
    U.area_term = current_ops.cross(*U.prev, U);
    V.area_term = current_ops.cross(X, V);
}
