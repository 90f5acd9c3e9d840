// The operations and meshers a loaded submesh puts into the run.
#pragma once

struct GeometryOps;

// The side subdivisions by the submesh's sizes in ops, and the default
// element counts.
void use_submesh_operations(GeometryOps& ops);

// Once a submesh is loaded: its operations in the current set and in every
// domain's, and the meshers without the symmetry shortcut.
void apply_submesh_stages();
