// RecordsApart: opening, fitting and freeing records made apart.
#include "store/records_apart.h"

// Makes fresh pools numbered from the given bases, which fit and commit subtract from pool counts
// to find how many records were made here and how far to shift their numbers.
void RecordsApart::open(int32_t first_node, int32_t first_element) {
    node_base = first_node;
    element_base = first_element;
    nodes = std::make_unique<NodePool>(first_node);
    elements = std::make_unique<ElementPool>(first_element);
}

MeshingPools RecordsApart::meshing() { return {nodes.get(), elements.get(), &ranges}; }

bool RecordsApart::fit(const NodePool& to_nodes, const ElementPool& to_elements) const {
    // With node_base 100 and a count of 130, 30 nodes must fit; the 64-bit sum cannot overflow.
    return int64_t(to_nodes.count()) + (nodes->count() - node_base) <= NodePool::capacity &&
           int64_t(to_elements.count()) + (elements->count() - element_base) <= ElementPool::capacity;
}

void RecordsApart::discard() {
    if (nodes) {
        nodes->for_each([](Node& n) { n.elements.release(); });
        nodes->reset();
    }
    if (elements) elements->reset();
}
