// The symmetry shortcut: a mirrored half meshed as the image of the other.
#include "mesh/symmetry.h"

#include <cmath>
#include <vector>

#include "draw/drawing.h"
#include "mesh/split_search.h"
#include "store/elems.h"
#include "store/geometry_ops.h"
#include "store/meshing_pools.h"
#include "store/nodes.h"
#include "store/split_ranges.h"

bool symmetric_halves(Node* p, Node* q) {
    while (p != q) {
        if (std::fabs(p->angle - q->angle) >= EPS) return false;
        Segment front{p, p->next, 0};
        Segment back{q, q->prev, 0};
        const double front_length = current_ops.line_length(front);
        const double back_length = current_ops.line_length(back);
        if (std::fabs(front_length - back_length) >= EPS) return false;
        p = p->next;
        q = q->prev;
    }
    return true;
}

bool mirror_applies(const SplitLine& s, uint32_t n, Node* front_start, Node* back_start) {
    return n > 6 && std::fabs(s.front_area2 - s.back_area2) < EPS && s.k == n - s.k &&
           std::fabs(s.a1 - s.a2) < EPS && std::fabs(s.a3 - s.a4) < EPS &&
           symmetric_halves(front_start, back_start);
}

namespace {

// A front-part node and its mirror partner on the back part.
struct MirrorPair {
    Node* front;
    Node* back;
};

// Where a corner of a back-loop element goes in the front loop.
Node* image_of(Node* c, const std::vector<MirrorPair>& pairs, int32_t nodes_before,
               int32_t image_base) {
    // Numbers follow pool order, so a back-loop node's offset is its image's.
    if (c->number > nodes_before) return &meshing_node_pool().at(image_base + (c->number - 1 - nodes_before));
    for (const MirrorPair& pair : pairs)
        if (pair.back == c) return pair.front;
    return c;  // on the split line: its own image
}

}  // namespace

void mirror_back_loop(Node& a, Node& b, uint32_t n, Node* front_start, Node* back_start,
                      int32_t nodes_before, int32_t elements_before) {
    std::vector<MirrorPair> pairs((n - 2) / 2);
    Node* l = front_start;
    Node* m = back_start;
    for (MirrorPair& pair : pairs) {
        pair = {l, m};
        l->degree -= 1;
        l = l->next;
        m = m->prev;
    }
    // The split line's edges are counted again by the mirrored elements.
    for (Node* p = a.prev; p != &b; p = p->prev) p->degree -= 1;
    a.degree -= 1;
    b.degree -= 1;

    Segment ab{&a, &b, 0};
    const double length = current_ops.line_length(ab);
    const double nx = (b.y - a.y) / length;
    const double ny = (a.x - b.x) / length;

    const int32_t new_nodes = meshing_node_pool().count() - nodes_before;
    const int32_t new_elements = meshing_element_pool().count() - elements_before;
    const int32_t image_base = meshing_node_pool().count();
    for (int32_t i = 0; i < new_nodes; ++i) {
        const Node& p = meshing_node_pool().at(nodes_before + i);
        const double d = current_ops.distance_to_line(a, b, p);
        Node* image = new_node();
        image->x = p.x + 2 * d * nx;
        image->y = p.y + 2 * d * ny;
        image->flags = p.flags;
        image->domain = p.domain;
        image->size = p.size;
    }
    mirror_split_ranges(nodes_before, image_base, new_nodes);

    for (int32_t i = 0; i < new_elements; ++i) {
        const Element& e = meshing_element_pool().at(elements_before + i);
        Element* image = new_element();
        Node* corner[4];
        for (int c = 0; c < 4; ++c) {
            corner[c] = image_of(e.nodes[c], pairs, nodes_before, image_base);
            corner[c]->degree += 1;
            attach_element(*corner[c], image);
        }
        // Reversed order keeps the mirrored element counter-clockwise.
        image->nodes[0] = corner[3];
        image->nodes[1] = corner[2];
        image->nodes[2] = corner[1];
        image->nodes[3] = corner[0];
        image->area2 = e.area2;
        image->domain = e.domain;
        draw_element(*image);
    }
}
