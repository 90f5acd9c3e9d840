#include "frontal/frontal.h"

#include <new>

#include "frontal/layer_build.h"
#include "io/settings.h"
#include "mesh/node_class.h"
#include "run/error.h"
#include "size/barycentric.h"
#include "size/point_location.h"
#include "store/blocks.h"

// Gives every loop node its angle class; returns the node of smallest
// angle, the first met on a tie.
static Node* classify_loop(Node* first) {
    Node* smallest = first;
    Node* p = first;
    do {
        classify_angle(*p);
        if (p->angle < smallest->angle) smallest = p;
        p = p->next;
    } while (p != first);
    return smallest;
}

// Closes the front into a loop in array order.
static void link_front(const std::vector<Node*>& front) {
    size_t k = front.size();
    for (size_t i = 0; i < k; ++i) {
        front[i]->next = front[(i + 1) % k];
        front[(i + 1) % k]->prev = front[i];
    }
}

static uint32_t front_flags() {
    uint32_t flags = NODE_LAYER | NODE_CONSTRAINED;
    if (!settings.smooth_layer_nodes) flags |= NODE_NO_SMOOTH;
    if (!settings.clean_layer_nodes) flags |= NODE_NO_COSMETICS;
    return flags;
}

// Sizes from the submesh, the move of nodes with two elements towards
// their neighbours, angles and flags, then area terms and weights, in
// front order.
static void settle_front(const std::vector<Node*>& front, const Domain& d) {
    uint32_t flags = front_flags();
    SubmeshTriangle* near = d.first->triangle;
    for (Node* q : front) {
        if (submesh_loaded()) {
            q->triangle = locate_in_submesh(*q, near);
            interpolate_size(*q);
            near = q->triangle;
        }
        if (q->element_count == 2) {
            q->x = (2 * q->x + q->prev->x + q->next->x) / 4;
            q->y = (2 * q->y + q->prev->y + q->next->y) / 4;
        }
        q->angle = current_ops.angle_at(*q->prev, *q, *q->next);
        q->flags |= flags;
        if (q->angle > PI) q->flags |= NODE_REFLEX;
    }
    for (Node* q : front) {
        q->area_term = current_ops.cross(*q->prev, *q);
        q->weight = split_weight(*q);
    }
}

static void clear_constrained(Node* first) {
    Node* p = first;
    do {
        p->flags &= ~NODE_CONSTRAINED;
        p = p->next;
    } while (p != first);
}

static void layer_domain(Domain& d) {
    use_domain_ops(d);
    uint32_t n = loop_length(d.first);
    if (n < 4) report_error(23);
    Node* s = classify_loop(d.first);
    LayerBuild b{&d, {}};
    try {
        b.front.reserve(2 * static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        report_error(1);
    }
    lay_row(b, *s);
    link_front(b.front);
    if (submesh_loaded() && d.first->triangle) report_warning(24);
    settle_front(b.front, d);
    clear_constrained(d.first);
    d.first = b.front[0];
    clean_front(d);
}

void frontal_layer() {
    for (uint32_t i = 0; i < domain_count(); ++i) layer_domain(domain_table[i]);
}
