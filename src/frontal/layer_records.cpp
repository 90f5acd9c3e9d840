// The layer's new nodes and elements.
#include <new>

#include "base/error.h"
#include "draw/drawing.h"
#include "frontal/layer_build.h"
#include "frontal/layer_point.h"
#include "store/blocks.h"
#include "store/elems.h"
#include "store/nodes.h"

Node* last_front_node(LayerBuild& b) {
    if (b.front.empty()) throw LayerGivesWay{"no front node to join to"};
    return b.front.back();
}

// Degree 2 counts the node's two edges along the front; the edge back to the loop is added by the
// caller that joins the next element to it.
Node* add_front_node(LayerBuild& b, const Point& at, const Node& from, uint32_t extra_flags) {
    Node* n = new_node();
    n->x = at.x;
    n->y = at.y;
    n->size = from.size;
    n->degree = 2;
    n->domain = b.domain;
    n->flags = extra_flags;
    // The reserve of two slots per loop node can run out, since a fold corner's two fan steps
    // alone append four nodes.
    try {
        b.front.push_back(n);
    } catch (const std::bad_alloc&) {
        report_error(Message::AllocationFailed);
    }
    return n;
}

void add_layer_element(Node& q0, Node& q1, Node& q2, Node& q3) {
    Element* e = new_element();
    e->nodes[0] = &q0;
    e->nodes[1] = &q1;
    e->nodes[2] = &q2;
    e->nodes[3] = &q3;
    e->area2 = node_distance(q0, q2) * node_distance(q1, q3) / 2;
    e->domain = domain_number(q0);
    // These lists give the element_count by which settle_front picks the nodes it moves.
    for (Node* q : e->nodes) attach_element(*q, e);
    draw_element(*e);
}
