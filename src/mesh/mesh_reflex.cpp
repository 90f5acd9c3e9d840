// The mesher entries for loops that may have reflex nodes.
#include "mesh/mesh_reflex.h"

#include "mesh/loop_partition.h"

void reflex_entry(LoopTask& task) { partition_loop(task, {true, true}); }
void reflex_entry_no_symmetry(LoopTask& task) { partition_loop(task, {false, true}); }
