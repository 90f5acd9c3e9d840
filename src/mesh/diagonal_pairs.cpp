// Cosmetics rule 2: an element between two three-edge corners collapsed.
#include "mesh/cosmetics.h"
#include "mesh/element_edit.h"
#include "mesh/rule_pass.h"
#include "store/elems.h"

namespace {

// Collapses an element across a diagonal whose two corners both have three edges, joining them
// into one node. may_collapse picks the candidates for rule_pass, and collapse rewires the lists
// and marks the elements around the surviving nodes, whose counts have changed.
constexpr uint32_t PROTECTED = NODE_OPEN | NODE_NO_COSMETICS;

bool collapsible(const Node& a, const Node& b) {
    return has_edges_and_elements(a, 3) && has_edges_and_elements(b, 3) &&
           !((a.flags | b.flags) & PROTECTED);
}

bool may_collapse(const Element& e) {
    Node* const* c = e.nodes;
    return !(e.flags & ELEM_DELETED) && (collapsible(*c[0], *c[2]) || collapsible(*c[1], *c[3]));
}

// Deletes e and far; far's two other elements move to keep. Marks the
// elements of the nodes that remain.
template <class Mark>
void collapse(Element& e, Node& keep, Node& far, Node& side_a, Node& side_b, Mark& mark) {
    remove_element(side_a, &e);
    remove_element(side_b, &e);
    // With e taken out first, far's list holds just its two other elements, read next as entries 0
    // and 1.
    detach_element_at(far, element_position(far, &e));
    Element* g1 = far.elements[0];
    Element* g2 = far.elements[1];
    replace_element(keep, &e, g1);
    attach_element(keep, g2);
    // keep had three elements: g1 takes e's place and g2 is added, making four, so its degree goes
    // from 3 to 4.
    keep.degree += 1;
    far.flags |= NODE_DELETED;
    far.degree = 0;
    e.flags |= ELEM_DELETED;
    g1->nodes[corner_position(*g1, &far)] = &keep;
    g2->nodes[corner_position(*g2, &far)] = &keep;
    for (const Node* n : {&keep, &side_a, &side_b}) mark_elements_of(*n, mark);
}

}  // namespace

int32_t collapse_diagonal_pairs() {
    int32_t collapsed = 0;
    rule_pass(element_pool, may_collapse, [&](Element& e, auto&& mark) {
        // Tested again because an earlier collapse in the same pass may have deleted e or changed
        // its corners.
        if (e.flags & ELEM_DELETED) return;
        Node** c = e.nodes;
        if (collapsible(*c[0], *c[2]))
            collapse(e, *c[0], *c[2], *c[1], *c[3], mark);
        else if (collapsible(*c[1], *c[3]))
            collapse(e, *c[1], *c[3], *c[2], *c[0], mark);
        else
            return;
        collapsed += 1;
    });
    return collapsed;
}
