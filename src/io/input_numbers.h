// The checks of sizes and coordinates read from input files.
#pragma once

// A size must be a positive finite number, a coordinate a finite one.
bool valid_size(double size);
bool valid_coordinate(double value);
