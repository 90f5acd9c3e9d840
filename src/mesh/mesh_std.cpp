// The mesher entries for loops without reflex nodes.
#include "mesh/mesh_std.h"

#include "mesh/loop_partition.h"

void convex_entry(LoopTask& task) { partition_loop(task, {true, false}); }
void convex_entry_no_symmetry(LoopTask& task) { partition_loop(task, {false, false}); }
