// Node numbering by the elements that use each node.
#include "improve/node_numbering.h"

#include "improve/work_array.h"
#include "store/live_counts.h"
#include "store/nodes.h"
#include "store/pool_stripes.h"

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
    // without elements, so they come last. A deleted node's key is -1.
    int32_t buckets = live_element_count + 1;
    WorkArray count(buckets);
    WorkArray offset(size_t(buckets) + 1);
    WorkArray key(node_pool.count());

    const bool shared = worth_sharing(node_pool);
    for_each_in_stripes(node_pool, shared, [&](const Node& n, int32_t index) {
        key[index] = n.flags & NODE_DELETED ? -1 : first_element_key(n, live_element_count);
    });
    int32_t live = 0;
    for (int32_t index = 0; index < node_pool.count(); ++index) {
        if (key[index] < 0) continue;
        count[key[index]] += 1;
        live += 1;
    }

    offset[0] = 0;
    for (int32_t k = 0; k < buckets; ++k) offset[k + 1] = offset[k] + count[k];

    // Each key becomes its node's number, in pool order within a key.
    for (int32_t index = 0; index < node_pool.count(); ++index) {
        if (key[index] < 0) continue;
        int32_t& slot = offset[key[index]];
        key[index] = slot + 1;
        slot += 1;
    }
    for_each_in_stripes(node_pool, shared, [&](Node& n, int32_t index) {
        if (key[index] > 0) n.number = key[index];
    });
    live_node_count = live;
}
