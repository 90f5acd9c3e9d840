#pragma once

// The default read_input stage: reads every line of the parameter file,
// reading contour files as their lines are met, replacing stage slots and
// flipping switches by keyword; after the last line, scales geometry far
// from the unit's size (unit_scale.h) where it would not mesh soundly as it
// is (unscaled_probe.h), and loads the submesh. A rejected line marks the
// run as not what was asked.
void read_parameter_file();

// Handles one line as read (with its end-of-line character).
void process_parameter_line(const char* line);
