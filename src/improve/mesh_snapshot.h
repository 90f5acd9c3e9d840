// MeshSnapshot: what the mesh repair may change, to undo a round.
#pragma once
#include <cstdint>
#include <vector>

#include "store/records.h"

// What the mesh repair may change, kept so that a round that leaves more
// failing corners can be undone: the element records, the count of nodes,
// and each node's position, flags, degree and element list.
class MeshSnapshot {
public:
    void take();
    // Puts the mesh back as it was at take(); records made since are given
    // back to their pools.
    void restore() const;

private:
    struct NodeState {
        double x, y;
        uint32_t flags;
        int32_t degree;
        int32_t first;  // index of its first element in element_lists
        int32_t count;
    };
    int32_t node_count_ = 0;
    std::vector<NodeState> nodes_;
    std::vector<Element*> element_lists_;
    std::vector<Element> elements_;
};
