#include "mesh/mesh_std.h"

#include "mesh/loop_task.h"

void convex_entry(LoopTask&) {}
void convex_entry_no_symmetry(LoopTask&) {}
