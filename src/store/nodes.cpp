// The node pool.
#include "store/nodes.h"

#include "store/elems.h"
#include "store/meshing_pools.h"
#include "store/split_ranges.h"

// Makes, drops and measures nodes. new_node draws from the calling thread's meshing pool, while
// the drops, the reset and the box work on the program's node_pool alone.
NodePool node_pool;

Node* new_node() {
    NodePool& pool = meshing_node_pool();
    Node* n = pool.take();
    // take has already raised the count, so a pool with base 0 numbers its first node 1.
    n->number = pool.count();
    return n;
}

void drop_nodes_from(int32_t count) {
    // Lists go first: truncate overwrites the records, and the pointers to their storage with
    // them.
    for (int32_t i = count; i < node_pool.count(); ++i) node_pool.at(i).elements.release();
    node_pool.truncate(count);
    drop_split_ranges_from(count);
}

void drop_records_from(int32_t node_count, int32_t element_count) {
    drop_nodes_from(node_count);
    element_pool.truncate(element_count);
}

void reset_nodes() {
    node_pool.for_each([](Node& n) { n.elements.release(); });
    node_pool.reset();
    reset_split_ranges();
}

NodeBox live_node_box() {
    NodeBox box{1000000000.0, -1000000000.0, 1000000000.0, -1000000000.0};
    for_each_live_node([&](const Node& n) {
        if (n.x < box.xmin) box.xmin = n.x;
        if (n.x > box.xmax) box.xmax = n.x;
        if (n.y < box.ymin) box.ymin = n.y;
        if (n.y > box.ymax) box.ymax = n.y;
    });
    return box;
}
