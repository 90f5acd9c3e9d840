#pragma once
#include "mesh/quad_grid.h"

// Small meshes built record by record.
namespace hand_mesh {

inline Node* make_node(double x, double y) { return grid_node(x, y); }

// An element with corners a, b, c, d, attached to each corner's list.
inline Element* make_element(Node* a, Node* b, Node* c, Node* d) { return grid_quad(a, b, c, d); }

// The unit square [x, x + 1] x [y, y + 1] with four new nodes.
inline Element* make_square(double x, double y) {
    Node* a = make_node(x, y);
    Node* b = make_node(x + 1, y);
    Node* c = make_node(x + 1, y + 1);
    Node* d = make_node(x, y + 1);
    return make_element(a, b, c, d);
}

}  // namespace hand_mesh
