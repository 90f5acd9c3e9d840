#pragma once
#include <string>

// The default read_input stage: reads every line of the parameter file,
// reading contour files as their lines are met, replacing stage slots and
// flipping switches by keyword; loads the submesh after the last line.
void read_parameter_file();
// Its first part: every line of the named file (error 8 when it cannot be
// opened), without loading the submesh.
void read_parameter_lines(const std::string& name);

// Handles one line as read (with its end-of-line character).
void process_parameter_line(const char* line);
