#pragma once

// Writes "contour_%d.dat" for every code from 1 to max_code.
void dump_contour_files();
