// The settings' stage choices put into the stage slots and hooks, and those of a loaded submesh.
#pragma once

struct GeometryOps;

// Puts the stage choices of the settings into the stage slots and registers
// a frontal-layer preprocess hook for every Frontal line; a slot no keyword
// chose keeps what it holds.
void apply_stage_settings();

// The side subdivisions by the submesh's sizes in ops, and the default
// element counts.
void use_submesh_operations(GeometryOps& ops);
// Once a submesh is loaded: its operations in the current set and in every
// domain's, and the meshers without the symmetry shortcut.
void apply_submesh_stages();
