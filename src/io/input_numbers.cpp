// The checks of sizes and coordinates read from input files.
#include "io/input_numbers.h"

#include <cmath>

#include "base/settings.h"

bool valid_size(double size) { return size > 0 && std::isfinite(size); }

bool valid_coordinate(double value) { return std::isfinite(value); }

double scaled_size(double size) { return size * settings.size_scale; }
