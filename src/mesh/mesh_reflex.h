#pragma once

struct LoopTask;

// Meshes a loop that may have reflex nodes: split lines must pass the
// visibility test; sub-loops without reflex nodes go to mesh_loop.
void reflex_entry(LoopTask& task);
// The same without the symmetry shortcut.
void reflex_entry_no_symmetry(LoopTask& task);
