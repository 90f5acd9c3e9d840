#pragma once
#include <vector>

#include "store/elems.h"
#include "store/nodes.h"

// Quadrilateral meshes built by hand as the mesher leaves them: corners
// counter-clockwise, every corner lists its elements, degree = number of
// elements (one more on the boundary), boundary nodes GRID_BOUNDARY.

inline constexpr uint32_t GRID_BOUNDARY = NODE_OPEN | NODE_CONTOUR;

inline Node* grid_node(double x, double y, uint32_t flags = 0, double size = 1.0) {
    Node* n = new_node();
    n->x = x;
    n->y = y;
    n->flags = flags;
    n->size = size;
    return n;
}

// Element a-b-c-d with area2 twice its signed area, attached to its corners.
inline Element* grid_quad(Node* a, Node* b, Node* c, Node* d) {
    Element* e = new_element();
    Node* corners[4] = {a, b, c, d};
    double twice_area = 0;
    for (int k = 0; k < 4; ++k) {
        const Node& p = *corners[k];
        const Node& q = *corners[(k + 1) % 4];
        twice_area += p.x * q.y - p.y * q.x;
        e->nodes[k] = corners[k];
        attach_element(*corners[k], e);
    }
    e->area2 = twice_area;
    return e;
}

// Degrees as the mesher sets them, from the element lists and NODE_OPEN.
inline void set_degrees(const std::vector<Node*>& nodes) {
    for (Node* n : nodes) n->degree = n->element_count + ((n->flags & NODE_OPEN) ? 1 : 0);
}

// The unit square with lower left corner (x, y) as two elements a-b-c-p and
// p-c-d-a around an interior node p on the diagonal a-c: a doublet. Nodes are
// made in the order a, b, c, d, p; degrees are left to set_degrees.
struct InteriorDoublet {
    Node *a, *b, *c, *d, *p;
};
inline InteriorDoublet interior_doublet(double x, double y) {
    InteriorDoublet s{grid_node(x, y, GRID_BOUNDARY), grid_node(x + 1, y, GRID_BOUNDARY),
                      grid_node(x + 1, y + 1, GRID_BOUNDARY), grid_node(x, y + 1, GRID_BOUNDARY),
                      grid_node(x + 0.5, y + 0.5)};
    grid_quad(s.a, s.b, s.c, s.p);
    grid_quad(s.p, s.c, s.d, s.a);
    return s;
}

// An nx x ny grid of square elements of side h with its lower left corner
// at the origin; nodes row by row, elements row by row.
struct QuadGrid {
    int nx, ny;
    std::vector<Node*> nodes;
    std::vector<Element*> elements;

    QuadGrid(int nx_, int ny_, double h = 1.0) : nx(nx_), ny(ny_) {
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                bool boundary = i == 0 || j == 0 || i == nx || j == ny;
                nodes.push_back(grid_node(i * h, j * h, boundary ? GRID_BOUNDARY : 0));
            }
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                elements.push_back(grid_quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)));
        set_degrees(nodes);
    }
    Node* at(int i, int j) const { return nodes[j * (nx + 1) + i]; }
};
