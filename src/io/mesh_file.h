#pragma once

// Writes the live nodes and elements to the file named by the Output line
// ("stdout": the standard output stream); error 15 when it cannot be made.
void write_mesh_file();
