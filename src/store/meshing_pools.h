// MeshingPools: where the meshing of a loop puts what it makes.
#pragma once
#include <vector>

#include "store/elems.h"
#include "store/nodes.h"
#include "store/split_ranges.h"

// Where the meshing of a loop puts what it makes: the program's pools and
// split ranges, or, on a thread that meshes a domain apart, that domain's
// own (committed to the program's afterwards, see run/domain_tasks.h).
struct MeshingPools {
    NodePool* nodes;
    ElementPool* elements;
    std::vector<SplitRange>* split_ranges;
};

NodePool& meshing_node_pool();
ElementPool& meshing_element_pool();
std::vector<SplitRange>& meshing_split_ranges();

// Points the calling thread's meshing at pools (null: the program's again).
void set_meshing_pools(const MeshingPools* pools);
// What set_meshing_pools last gave on this thread.
const MeshingPools* meshing_pools_of_this_thread();
