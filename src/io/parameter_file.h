// The parameter file's lines, read into the settings.
#pragma once
#include <string>
#include <vector>

// Reads every line of the named file (error 8 when it cannot be opened):
// contour files are read as their lines are met, the other keywords fill
// the settings (the stage choices among them included). A rejected line is
// followed by `  in "NAME", line N`. Returns whether a Contour line was read.
bool read_parameter_lines(const std::string& name);

// Handles one line as read (with its end-of-line character). Returns the
// keyword the line was read as ("#" for a comment), or null for a rejected
// line, which marks the run as not what was asked.
const char* process_parameter_line(const char* line);

// The keywords of the table, in its order (only their first four
// characters count when a line is read).
std::vector<std::string> parameter_keywords();

// For a run whose only input is a parameter file without a Contour line:
// the line `  no Contour line in "NAME"`, and the run is not what was asked.
void report_no_contour_line(const std::string& name);
