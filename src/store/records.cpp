// Attaching and detaching elements at nodes, and finding corners.
#include "store/records.h"

// Keeps a node's element list and its count in step; lookups scan in list order and return the
// first match.
void attach_element(Node& n, Element* e) {
    n.elements.put(n.element_count, e);
    n.element_count += 1;
}

void detach_element_at(Node& n, int32_t i) {
    n.elements.remove_at(n.element_count, i);
    n.element_count -= 1;
}

int32_t element_position(const Node& n, const Element* e) {
    for (int32_t i = 0; i < n.element_count; ++i)
        if (n.elements[i] == e) return i;
    return -1;
}

int32_t corner_position(const Element& e, const Node* n) {
    for (int32_t k = 0; k < 4; ++k)
        if (e.nodes[k] == n) return k;
    return -1;
}

// from and to must be different nodes, or each append would raise the loop's own bound. Elements
// already in to's list are appended again.
void move_elements(Node& from, Node& to) {
    for (int32_t i = 0; i < from.element_count; ++i) {
        Element* e = from.elements[i];
        attach_element(to, e);
        for (Node*& corner : e->nodes)
            if (corner == &from) corner = &to;
    }
}
