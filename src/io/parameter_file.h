// The parameter file's lines, read into the settings.
#pragma once
#include <string>

// Reads every line of the named file (error 8 when it cannot be opened):
// contour files are read as their lines are met, the other keywords fill
// the settings (the stage choices among them included).
void read_parameter_lines(const std::string& name);

// Handles one line as read (with its end-of-line character). A rejected line
// marks the run as not what was asked.
void process_parameter_line(const char* line);
