// Node numbering by the elements that use each node.
#include "improve/node_numbering.h"

#include "improve/work_array.h"
#include "store/live_counts.h"
#include "store/nodes.h"

// Smallest element number among n's live elements, minus one; `none` when
// the node has no live element. Deleted elements may keep stale numbers, so
// they are passed over.
static int32_t first_element_key(const Node& n, int32_t none) {
    int32_t key = none;
    for (int32_t i = 0; i < n.element_count; ++i) {
        const Element* e = n.elements[i];
        if (e->flags & ELEM_DELETED) continue;
        if (e->number - 1 < key) key = e->number - 1;
    }
    return key;
}

void number_nodes_by_elements() {
    // Counting sort on the key; bucket live_element_count holds the nodes
    // without elements, so they come last.
    int32_t buckets = live_element_count + 1;
    WorkArray count(buckets);
    WorkArray offset(size_t(buckets) + 1);
    WorkArray key(node_pool.count());

    int32_t index = 0;
    int32_t live = 0;
    node_pool.for_each([&](Node& n) {
        if (!(n.flags & NODE_DELETED)) {
            key[index] = first_element_key(n, live_element_count);
            count[key[index]] += 1;
            live += 1;
        }
        index += 1;
    });

    offset[0] = 0;
    for (int32_t k = 0; k < buckets; ++k) offset[k + 1] = offset[k] + count[k];

    index = 0;
    node_pool.for_each([&](Node& n) {
        if (!(n.flags & NODE_DELETED)) {
            int32_t& slot = offset[key[index]];
            n.number = slot + 1;
            slot += 1;
        }
        index += 1;
    });
    live_node_count = live;
}
