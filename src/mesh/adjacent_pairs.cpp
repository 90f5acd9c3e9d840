// Cosmetics rule 3: two adjacent three-edge nodes removed with their elements.
#include "mesh/cosmetics.h"
#include "mesh/element_edit.h"
#include "mesh/rule_pass.h"
#include "store/elems.h"
#include "store/node_class.h"

namespace {

constexpr uint32_t PROTECTED = NODE_OPEN | NODE_NO_COSMETICS | NODE_LAYER;
// Two far corners that are both on a boundary or both on a frontal layer
// would end up joined by a diagonal across it.
constexpr uint32_t SHARED_BOUNDARY = NODE_OPEN | NODE_LAYER;

// The first edge of e whose ends both have three edges and no protection, or -1.
int32_t mergeable_edge(const Element& e) {
    for (int32_t i = 0; i < 4; ++i) {
        const Node& p = *e.nodes[i];
        const Node& q = *e.nodes[(i + 1) % 4];
        if (has_edges_and_elements(p, 3) && has_edges_and_elements(q, 3) &&
            !((p.flags | q.flags) & PROTECTED))
            return i;
    }
    return -1;
}

// The first element of p's list other than e that has q as a corner.
Element* across_edge(const Node& p, const Node& q, const Element& e) {
    for (int32_t i = 0; i < p.element_count; ++i) {
        Element* f = p.elements[i];
        if (f != &e && corner_position(*f, &q) >= 0) return f;
    }
    return nullptr;
}

// The first of n's first three elements that is neither e nor f.
Element* third_element(const Node& n, const Element* e, const Element* f) {
    for (int32_t i = 0; i < 3 && i < n.element_count; ++i)
        if (n.elements[i] != e && n.elements[i] != f) return n.elements[i];
    return nullptr;
}

// In g, the corner that follows `after` becomes `now`.
void replace_following(Element& g, const Node* after, Node* now) {
    g.nodes[(corner_position(g, after) + 1) % 4] = now;
}

// Connects g_p and g_q across the diagonal a-b of the hexagon: a takes g_p,
// b takes g_q.
void attach_diagonal(Element& g_p, Element& g_q, Node& a, Node& b) {
    attach_element(a, &g_p);
    attach_element(b, &g_q);
    a.degree += 1;
    b.degree += 1;
}

// Tries to remove the edge i of e with its two end nodes; marks the elements
// of the four nodes that remain.
template <class Mark>
bool merge_at(Element& e, int32_t i, Mark& mark) {
    Node& p = *e.nodes[i];
    Node& q = *e.nodes[(i + 1) % 4];
    Node& r1 = *e.nodes[(i + 2) % 4];
    Node& r0 = *e.nodes[(i + 3) % 4];
    if (r1.flags & r0.flags & SHARED_BOUNDARY) return false;
    Element* f = across_edge(p, q, e);
    if (!f) return false;
    int32_t fq = corner_position(*f, &q);
    Node& s_a = *f->nodes[(fq + 2) % 4];
    Node& s_b = *f->nodes[(fq + 3) % 4];
    if (s_a.flags & s_b.flags & SHARED_BOUNDARY) return false;
    Element* g_p = third_element(p, &e, f);
    Element* g_q = third_element(q, &e, f);
    if (!g_p || !g_q) return false;

    e.flags |= ELEM_DELETED;
    f->flags |= ELEM_DELETED;
    p.flags |= NODE_DELETED;
    q.flags |= NODE_DELETED;
    p.degree = 0;
    q.degree = 0;
    remove_element(r1, &e);
    remove_element(r0, &e);
    remove_element(s_a, f);
    remove_element(s_b, f);
    if ((split_weight(r1) + split_weight(s_a)) * 0.025 <=
        (split_weight(r0) + split_weight(s_b)) * 0.025) {
        attach_diagonal(*g_p, *g_q, r1, s_a);
        replace_following(*g_p, &s_a, &r1);
        replace_following(*g_q, &r1, &s_a);
    } else {
        attach_diagonal(*g_p, *g_q, s_b, r0);
        replace_following(*g_p, &s_a, &s_b);
        replace_following(*g_q, &r1, &r0);
    }
    for (const Node* n : {&r1, &r0, &s_a, &s_b}) mark_elements_of(*n, mark);
    return true;
}

}  // namespace

int32_t merge_adjacent_pairs() {
    int32_t merged = 0;
    rule_pass(
        element_pool,
        [](const Element& e) { return !(e.flags & ELEM_DELETED) && mergeable_edge(e) >= 0; },
        [&](Element& e, auto&& mark) {
            if (e.flags & ELEM_DELETED) return;
            int32_t i = mergeable_edge(e);
            if (i >= 0 && merge_at(e, i, mark)) merged += 1;
        });
    return merged;
}
