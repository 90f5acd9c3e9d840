// The mesher entries for loops without reflex nodes.
#pragma once

struct LoopTask;

// Meshes a loop without reflex nodes by recursive split lines, sub-loops
// through mesh_loop, with the symmetry shortcut. On return the loop's prev,
// next, angle and area_term are as on entry; weights, degrees and element
// lists have changed. No usable split line: message 7.
void convex_entry(LoopTask& task);
// The same without the symmetry shortcut.
void convex_entry_no_symmetry(LoopTask& task);
