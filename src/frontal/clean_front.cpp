// Merging front nodes round sharp and reflex angles of a new layer.
#include "frontal/frontal.h"
#include "frontal/layer_build.h"
#include "store/blocks.h"
#include "store/node_class.h"

// Lowest and highest front angle left alone: 0.17 pi and pi.
static constexpr double LOWEST_ANGLE = 0.5340707511102649;

// Brings the loop data of q up to date with its neighbours: angle, the
// reflex flag, area term and weight.
static void refresh_loop_node(Node& q) {
    q.angle = current_ops.angle_at(*q.prev, q, *q.next);
    if (q.angle > PI)
        q.flags |= NODE_REFLEX;
    else
        q.flags &= ~NODE_REFLEX;
    q.area_term = current_ops.cross(*q.prev, q);
    q.weight = split_weight(q);
}

// Deletes p's successor b into its predecessor a, which moves to their
// midpoint; p leaves the loop and stays as an interior node. The edges p-a
// and p-b become one.
static void merge_round(Node& p) {
    Node& a = *p.prev;
    Node& b = *p.next;
    p.flags &= ~(NODE_CONSTRAINED | NODE_NO_SMOOTH);
    a.x = (a.x + b.x) / 2;
    a.y = (a.y + b.y) / 2;
    b.flags |= NODE_DELETED;
    a.flags |= NODE_FRONT;
    move_elements(b, a);
    b.element_count = 0;
    a.degree += b.degree - 1;
    p.degree -= 1;
    b.degree = 0;
    a.next = b.next;
    b.next->prev = &a;
    refresh_loop_node(*a.prev);
    refresh_loop_node(a);
    refresh_loop_node(*a.next);
}

void clean_front(Domain& d) {
    uint32_t count = loop_length(d.first);
    for (;;) {
        Node* start = d.first;
        Node* p = start;
        uint32_t merges = 0;
        do {
            Node* after = p->next;
            if (p->flags & NODE_FRONT) {
                if (LOWEST_ANGLE <= p->angle && p->angle <= PI) {
                    p->flags &= ~NODE_FRONT;
                } else {
                    if (count < 6)
                        throw LayerGivesWay{"the front would keep fewer than four nodes"};
                    Node* a = p->prev;
                    Node* b = p->next;
                    after = b->next;
                    merge_round(*p);
                    if (p == start || b == start) start = a;
                    count -= 2;
                    merges += 1;
                }
            }
            p = after;
        } while (p != start);
        if (merges == 0) return;
        d.first = start;
    }
}
