// The temporary files of outputs still being written, removed at every stop.
#pragma once
#include <string>

// Temporary files of outputs still being written. Every stop of the program
// removes them, so that a run that ends early leaves no half-written file.
void note_unfinished_file(const std::string& temp_name);
void forget_unfinished_file(const std::string& temp_name);
void remove_unfinished_files();
