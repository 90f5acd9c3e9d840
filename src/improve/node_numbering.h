// Node numbering by the elements that use each node.
#pragma once

// Numbers the live nodes 1 .. live_node_count by the smallest number among
// their live elements, ties in pool order, and sets live_node_count. Every
// live element must already hold its final number in 1 .. live_element_count.
// A live node without a live element gets a number after all the others, in
// pool order. Deleted nodes keep their numbers.
void number_nodes_by_elements();
