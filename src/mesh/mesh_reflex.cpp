#include "mesh/mesh_reflex.h"

#include "mesh/loop_task.h"

void reflex_entry(LoopTask&) {}
void reflex_entry_no_symmetry(LoopTask&) {}
