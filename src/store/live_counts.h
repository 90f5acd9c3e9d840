// The live node and element counts.
#pragma once
#include <cstdint>

// Set by the renumbering stage; read by the mesh file and the statistics.
extern int32_t live_node_count;
extern int32_t live_element_count;
