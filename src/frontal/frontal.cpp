// frontal_layer: one layer of quadrilaterals along every domain's loop.
#include "frontal/frontal.h"

#include <new>
#include <vector>

#include "base/console.h"
#include "base/error.h"
#include "base/run_outcome.h"
#include "base/settings.h"
#include "frontal/layer_build.h"
#include "size/barycentric.h"
#include "size/point_location.h"
#include "store/blocks.h"
#include "store/elems.h"
#include "store/node_class.h"
#include "store/nodes.h"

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

// What laying a layer changes on a domain, kept to undo it: the loop nodes'
// flags, degrees, element counts and angles, the domain's first node and
// the pool counts.
struct LayerUndo {
    struct NodeState {
        Node* node;
        uint32_t flags;
        int32_t degree;
        int32_t element_count;
        double angle;
    };
    Node* first;
    int32_t nodes;
    int32_t elements;
    std::vector<NodeState> loop;

    explicit LayerUndo(const Domain& d)
        : first(d.first), nodes(node_pool.count()), elements(element_pool.count()) {
        Node* p = d.first;
        do {
            loop.push_back({p, p->flags, p->degree, p->element_count, p->angle});
            p = p->next;
        } while (p != d.first);
    }

    // Takes back every node and element made since and the changes to the
    // loop, which has kept its links throughout.
    void restore(Domain& d) const {
        for (const NodeState& s : loop) {
            s.node->flags = s.flags;
            s.node->degree = s.degree;
            s.node->element_count = s.element_count;
            s.node->angle = s.angle;
        }
        d.first = first;
        drop_records_from(nodes, elements);
    }
};

static void lay_domain_layer(Domain& d) {
    uint32_t n = loop_length(d.first);
    if (n < 4) throw LayerGivesWay{"loop of fewer than four nodes"};
    Node* s = classify_loop(d.first);
    LayerBuild b{&d, {}};
    try {
        b.front.reserve(2 * static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        report_error(Message::AllocationFailed);
    }
    lay_row(b, *s);
    link_front(b.front);
    // Warned once the layer stands: nothing is printed in between, and a
    // layer that gives way in the clean-up is not warned about.
    bool in_submesh = submesh_loaded() && d.first->triangle;
    settle_front(b.front, d);
    clear_constrained(d.first);
    d.first = b.front[0];
    clean_front(d);
    // The loop left to mesh would have no split line, or a wrong one.
    if (front_turns_over(d.first)) throw LayerGivesWay{"the front would turn inside out"};
    if (front_crosses_itself(d.first)) throw LayerGivesWay{"the front would cross itself"};
    if (in_submesh) report_warning(Message::SubmeshWithAdvancingFront);
}

// A domain where the layer gives way keeps its loop, so sides it shares
// with other domains still match theirs.
static void layer_domain(Domain& d) {
    use_domain_ops(d);
    LayerUndo undo(d);
    try {
        lay_domain_layer(d);
    } catch (const LayerGivesWay& given) {
        undo.restore(d);
        console_printf("  frontal layer skipped in domain %u: %s\n", d.number, given.reason);
        note_not_as_asked();
    }
}

void frontal_layer() {
    for (uint32_t i = 0; i < domain_count(); ++i) layer_domain(domain_table[i]);
}
