#include "store/nodes.h"

NodePool node_pool;

Node* new_node() {
    Node* n = node_pool.take();
    n->number = node_pool.count();
    return n;
}

void reset_nodes() {
    node_pool.for_each([](Node& n) { n.elements.release(); });
    node_pool.reset();
}
