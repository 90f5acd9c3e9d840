#pragma once
#include <string>

// Reports a catalogue error found while reading an input file, followed by
// the line `  in "NAME", line N` that says where.
[[noreturn]] void report_input_fault(long code, const std::string& name, long line);

// A size must be a positive finite number, a coordinate a finite one.
bool valid_size(double size);
bool valid_coordinate(double value);
