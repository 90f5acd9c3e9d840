#pragma once
#include "store/elems.h"
#include "store/nodes.h"

// Small meshes built record by record.
namespace hand_mesh {

inline Node* make_node(double x, double y) {
    Node* n = new_node();
    n->x = x;
    n->y = y;
    return n;
}

// An element with corners a, b, c, d, attached to each corner's list.
inline Element* make_element(Node* a, Node* b, Node* c, Node* d) {
    Element* e = new_element();
    Node* corners[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        e->nodes[i] = corners[i];
        attach_element(*corners[i], e);
    }
    return e;
}

// The unit square [x, x + 1] x [y, y + 1] with four new nodes.
inline Element* make_square(double x, double y) {
    Node* a = make_node(x, y);
    Node* b = make_node(x + 1, y);
    Node* c = make_node(x + 1, y + 1);
    Node* d = make_node(x, y + 1);
    return make_element(a, b, c, d);
}

}  // namespace hand_mesh
