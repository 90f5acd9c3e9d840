// The temporary files of outputs still being written, removed at every stop.
#pragma once
#include <string>

// Temporary files of outputs still being written. Every stop of the program
// removes them, so that a run that ends early leaves no half-written file.
// At most UNFINISHED_FILES are unfinished at once (every dump file, the mesh
// file, an export and the plot units fit).
inline constexpr int UNFINISHED_FILES = 512;
void note_unfinished_file(const std::string& temp_name);
void forget_unfinished_file(const std::string& temp_name);
void remove_unfinished_files();

// Makes SIGINT, SIGTERM, SIGHUP and SIGXFSZ remove the unfinished files too,
// then end the process as the signal would have: each signal whose
// disposition is the default gets a handler that unlinks every name noted,
// restores the default and raises the signal again. A signal that is
// ignored stays ignored. For the programs; the library leaves the signals
// to its caller.
void remove_unfinished_files_on_signals();
