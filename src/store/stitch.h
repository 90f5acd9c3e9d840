#pragma once

// Merges the two rows of nodes of every shared side and joins the loops.
// The merged interior nodes become interior nodes (flags 0x61 cleared).
void stitch_shared_sides();
// The same, but the merged nodes keep their contour flags.
void stitch_shared_sides_quietly();
