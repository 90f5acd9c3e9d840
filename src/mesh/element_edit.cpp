// Edits of the elements around a node.
#include "mesh/element_edit.h"

// Tests and edits a node's element list together with its counts; both edits look the element up
// first and leave the node alone if it is absent.
bool has_edges_and_elements(const Node& n, int32_t k) {
    return n.degree == k && n.element_count == k;
}

void remove_element(Node& n, const Element* e) {
    int32_t i = element_position(n, e);
    if (i < 0) return;
    detach_element_at(n, i);
    n.degree -= 1;
}

void replace_element(Node& n, const Element* old, Element* now) {
    int32_t i = element_position(n, old);
    if (i >= 0) n.elements[i] = now;
}
