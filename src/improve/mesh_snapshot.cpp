// Taking and restoring a mesh snapshot.
#include "improve/mesh_snapshot.h"

#include "store/elems.h"
#include "store/nodes.h"

// Packs the element lists of all nodes end to end in one array, each node keeping its start and
// count there; nodes_[i] must belong to pool index i, because restore() pairs them by index.
void MeshSnapshot::take() {
    node_count_ = node_pool.count();
    nodes_.clear();
    element_lists_.clear();
    elements_.clear();
    node_pool.for_each([&](const Node& n) {
        nodes_.push_back({n.x, n.y, n.flags, n.degree, static_cast<int32_t>(element_lists_.size()),
                          n.element_count});
        for (int32_t i = 0; i < n.element_count; ++i) element_lists_.push_back(n.elements[i]);
    });
    element_pool.for_each([&](const Element& e) { elements_.push_back(e); });
}

void MeshSnapshot::restore() const {
    drop_records_from(node_count_, static_cast<int32_t>(elements_.size()));
    for (int32_t i = 0; i < node_count_; ++i) {
        Node& n = node_pool.at(i);
        const NodeState& s = nodes_[i];
        n.x = s.x;
        n.y = s.y;
        n.flags = s.flags;
        n.degree = s.degree;
        while (n.element_count > 0) detach_element_at(n, n.element_count - 1);
        for (int32_t k = 0; k < s.count; ++k) attach_element(n, element_lists_[s.first + k]);
    }
    // Records are overwritten in place, so the element pointers reattached above, which were saved
    // as addresses, again lead to the contents they had at take().
    for (int32_t i = 0; i < static_cast<int32_t>(elements_.size()); ++i) element_pool.at(i) = elements_[i];
}
