// The checks of sizes and coordinates read from input files.
#include "io/input_numbers.h"

#include <cmath>

bool valid_size(double size) { return size > 0 && std::isfinite(size); }

bool valid_coordinate(double value) { return std::isfinite(value); }
