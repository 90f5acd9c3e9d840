// Cosmetics rule 1: interior nodes with two edges removed.
#include "mesh/cosmetics.h"
#include "mesh/element_edit.h"
#include "mesh/rule_pass.h"
#include "store/nodes.h"

namespace {

constexpr uint32_t PROTECTED = NODE_OPEN | NODE_DELETED | NODE_NO_COSMETICS;

bool removable(const Node& n) { return !(n.flags & PROTECTED) && has_edges_and_elements(n, 2); }

// Merges the two elements of n into the first; n disappears. Marks the
// second element's other corners, whose counts change.
template <class Mark>
void remove_doublet(Node& n, Mark& mark) {
    Element* e1 = n.elements[0];
    Element* e2 = n.elements[1];
    int32_t i1 = corner_position(*e1, &n);
    int32_t i2 = corner_position(*e2, &n);
    n.degree = 0;
    n.flags |= NODE_DELETED;
    remove_element(*e2->nodes[(i2 + 1) % 4], e2);
    e2->flags |= ELEM_DELETED;
    Node* opposite = e2->nodes[(i2 + 2) % 4];
    replace_element(*opposite, e2, e1);
    e1->nodes[i1] = opposite;
    remove_element(*e2->nodes[(i2 + 3) % 4], e2);
    for (int32_t k = 1; k < 4; ++k) mark(e2->nodes[(i2 + k) % 4]);
}

}  // namespace

int32_t remove_doublet_nodes() {
    int32_t removed = 0;
    rule_pass(node_pool, removable, [&](Node& n, auto&& mark) {
        if (!removable(n)) return;
        remove_doublet(n, mark);
        removed += 1;
    });
    return removed;
}
