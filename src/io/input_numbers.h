// The checks of sizes and coordinates read from input files.
#pragma once

// A size must be a positive finite number, a coordinate a finite one.
bool valid_size(double size);
bool valid_coordinate(double value);

// A size as read, times the run's size scale (every vertex and submesh size
// is scaled before anything else is done with it).
double scaled_size(double size);
