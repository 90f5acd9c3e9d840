/*
 * Reports input errors with the file and line they occurred on, and tests whether numbers are
 * usable.
 */
#include "io/input_fault.h"

#include <cmath>

#include "run/error.h"

void report_input_fault(long code, const std::string& name, long line) {
    report_error(code, "  in \"" + name + "\", line " + std::to_string(line));
}

bool valid_size(double size) { return size > 0 && std::isfinite(size); }

bool valid_coordinate(double value) { return std::isfinite(value); }
