// Laying the row of layer elements along a loop.
#include "frontal/layer_build.h"
#include "frontal/layer_point.h"

uint32_t loop_length(const Node* first) {
    uint32_t n = 0;
    const Node* p = first;
    do {
        n += 1;
        p = p->next;
    } while (p != first);
    return n;
}

// The start at a flat smallest corner s: new nodes off s and its successor
// joined to them by one element. Returns the successor, where the walk
// goes on.
static Node* flat_start(LayerBuild& b, Node& s) {
    Node& t = *s.next;
    Node* n0 = add_front_node(b, layer_point(s, {1.0 / 2.0, 1.0 / 2.0}), s, 0);
    Node* n1 = add_front_node(b, layer_point(t, class_fractions(t.flags)), t, 0);
    add_layer_element(s, t, *n1, *n0);
    t.degree += 1;
    s.degree += 1;
    s.flags |= NODE_DONE;
    return &t;
}

void lay_row(LayerBuild& b, Node& s) {
    bool flat = s.flags & NODE_ANGLE_LT210;
    Node* cur = flat ? flat_start(b, s) : &s;
    while (cur->next != &s && !(cur->next->flags & NODE_DONE)) {
        handle_corner(b, cur);
        cur = cur->next;
    }
    // The first front node serves s after a flat start, s's predecessor
    // after a sharp one. Reaching s itself after a sharp start means the
    // last cut already took s's predecessor: the remaining gap is no
    // quadrilateral, and one front node alone cannot close the row.
    Node& end = *cur->next;
    Node* expected_end = flat ? &s : s.prev;
    if (&end != expected_end || b.front.size() < 2)
        throw LayerGivesWay{"the row cannot be closed by one quadrilateral"};
    Node* first = b.front.front();
    Node* last = b.front.back();
    add_layer_element(*cur, end, *first, *last);
    first->degree += 1;
    last->degree += 1;
}
