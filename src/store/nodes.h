// The node pool: new nodes, visits of the live ones, their bounding box.
#pragma once
#include "store/pool.h"
#include "store/records.h"

using NodePool = Pool<Node, 100000, 1000, Message::NoRoomForNodes>;
extern NodePool node_pool;

// A zero-filled node from the meshing pool (store/meshing_pools.h),
// numbered with its new count (1 for the first).
Node* new_node();

// Visits every node without NODE_DELETED in pool order.
template <typename F>
void for_each_live_node(F&& visit) {
    node_pool.for_each([&](Node& n) {
        if (!(n.flags & NODE_DELETED)) visit(n);
    });
}

// Bounding box of the live nodes, widened node by node in pool order from
// xmin = ymin = 1e9 and xmax = ymax = -1e9 (so inverted when there is none).
struct NodeBox {
    double xmin, xmax, ymin, ymax;
};
NodeBox live_node_box();

// Drops the nodes from pool index count on, freeing their element lists;
// the next node made gets the number count + 1.
void drop_nodes_from(int32_t count);
// The same, and the elements from pool index element_count on.
void drop_records_from(int32_t node_count, int32_t element_count);

// Drops every node; a node's element list storage is freed too.
void reset_nodes();
