// The write_mesh stage: the AVS UCD mesh file.
#pragma once

// Writes the live nodes (pool order, coordinates from their domain's
// output_coordinates) and the live elements (pool order) with their current
// numbers and the live counts to the file named by settings.mesh_file, or to
// standard output when the name is "stdout"; error 15 when the file cannot be
// created, status 1 when a write fails (see io/output_file.h).
void write_mesh_file();
