// The live node and element counts.
#include "store/live_counts.h"

int32_t live_node_count = 0;
int32_t live_element_count = 0;
