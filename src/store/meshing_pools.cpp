// The pools meshing uses on each thread.
#include "store/meshing_pools.h"

namespace {
// Picks, per thread, where meshing output goes: the accessors use the program's pools while this
// pointer is null. Only the pointer is kept, so the struct must outlive its use.
thread_local const MeshingPools* own_pools = nullptr;
}

NodePool& meshing_node_pool() { return own_pools ? *own_pools->nodes : node_pool; }
ElementPool& meshing_element_pool() { return own_pools ? *own_pools->elements : element_pool; }
std::vector<SplitRange>& meshing_split_ranges() { return own_pools ? *own_pools->split_ranges : split_ranges; }

void set_meshing_pools(const MeshingPools* pools) { own_pools = pools; }
const MeshingPools* meshing_pools_of_this_thread() { return own_pools; }
