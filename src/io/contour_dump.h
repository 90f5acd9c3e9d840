// The dump_contours stage: one file of boundary-node chains per code.
#pragma once

// Writes "contour_%d.dat" in the current directory for every code from 1 to
// max_code (nothing when settings.write_contour_files is off): the loop
// nodes of that code in chains, walked along next from the start of every
// side of the side list, each chain closed by the node after it (" n_i").
// Only the boundary of the stitched mesh is walked: a shared side starts a
// chain only at a vertex still on the boundary, never along its own nodes,
// which stitching put inside the mesh. A vertex node carries the code of
// the copy stitching kept. Written nodes get NODE_DUMPED. The files take
// their names together once all are written; error 15 when one cannot be
// created leaves none of them.
void dump_contour_files();
