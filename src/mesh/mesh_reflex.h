// The mesher entries for loops that may have reflex nodes.
#pragma once

struct LoopTask;

// Meshes a loop that may have reflex nodes: split lines must pass the
// visibility test, the split-line ends' NODE_REFLEX follows their angle,
// sub-loops go through mesh_loop_reflex, and a loop without reflex nodes is
// handed to mesh_loop. On return the loop's prev, next, angle and area_term
// are as on entry. No usable split line: message 7.
void reflex_entry(LoopTask& task);
// The same without the symmetry shortcut.
void reflex_entry_no_symmetry(LoopTask& task);
