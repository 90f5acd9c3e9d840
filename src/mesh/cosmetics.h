// The cosmetics stage and its rules for irregular interior nodes.
#pragma once
#include <cstdint>

// Removes irregular interior nodes: repeats the three rules below, in their
// order, until a pass in which the second and third change nothing. Works on
// the topology only (degrees, element lists, corners); moves no node.
void run_cosmetics();

// Rule 1: every interior node with two edges is deleted; of its two
// elements the first takes the second's corner opposite the node and the
// second is deleted. Returns the number of nodes removed.
int32_t remove_doublet_nodes();

// Rule 2: an element whose opposite corners both have three edges is
// deleted and the two corners become one four-edge node (c0-c2 is tried
// before c1-c3). Returns the number of elements collapsed.
int32_t collapse_diagonal_pairs();

// Rule 3: two three-edge nodes joined by an edge are deleted with the two
// elements on that edge; the two remaining elements of the hexagon get the
// diagonal whose ends weigh less by split_weight (ties: R1-S_a). Returns the
// number of node pairs removed.
int32_t merge_adjacent_pairs();
